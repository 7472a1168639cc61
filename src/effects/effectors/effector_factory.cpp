/*
 * Turns an effect's configured kind into a new effect object for one unit. `Spawn` uses the kind
 * as an index into a table of maker functions, one for each effect class, so adding a kind means
 * adding its entry at the position of its enum value. The table's order is therefore part of the
 * configuration's meaning: moving an entry would give existing effects another behaviour.
 */
#include <cstddef>

#include "config/records/effect_data.h"
#include "effects/damage/damage_effectors.h"
#include "effects/effectors/effector.h"
#include "effects/kinds/buff_effectors.h"
#include "effects/kinds/stat_effectors.h"
#include "effects/kinds/status_effectors.h"

namespace OrvixLogic {

namespace {

using Maker = Ref<IEffector> (*)(const Ref<EffectData>& data, UnitEntity& target);

// Gives all the constructors one function signature, which lets them share a plain table of
// function pointers.
template <class Kind>
Ref<IEffector> MakeKind(const Ref<EffectData>& data, UnitEntity& target) {
    return Make<Kind>(data, target);
}

/// By `EEffectType`.
const Maker MAKERS[] = {
    &MakeKind<Effector_SharpDamage>,
    &MakeKind<Effector_BlastDamage>,
    &MakeKind<Effector_MagicDamage>,
    &MakeKind<Effector_AttachBuff>,
    &MakeKind<Effector_Call>,
    &MakeKind<Effector_Stun>,
    &MakeKind<Effector_AllDefence>,
    &MakeKind<Effector_SharpDefence>,
    &MakeKind<Effector_BlastDefence>,
    &MakeKind<Effector_MagicDefence>,
    &MakeKind<Effector_SpeedAdjust>,
    &MakeKind<Effector_LifeAdjust>,
    &MakeKind<Effector_NoHeal>,
    &MakeKind<Effector_Cooldown>,
    &MakeKind<Effector_CritChance>,
    &MakeKind<Effector_CritDamage>,
    &MakeKind<Effector_Range>,
    &MakeKind<Effector_Damage>,
    &MakeKind<Effector_SharpDamage_Tower>,
    &MakeKind<Effector_BlastDamage_Tower>,
    &MakeKind<Effector_MagicDamage_Tower>,
    &MakeKind<Effector_Visible>,
    &MakeKind<Effector_HealthLose>,
    &MakeKind<Effector_Purify>,
    &MakeKind<Effector_DropCoin>,
    &MakeKind<Effector_Vulnerable>,
    &MakeKind<Effector_IgnoreInvisible>,
};

}  // namespace

Ref<IEffector> EffectorFactory::Spawn(const Ref<EffectData>& data, UnitEntity& target) {
    if (!data) return nullptr;
    // The unsigned conversion lets one comparison cover both ends: a negative kind would turn into
    // a huge index and fail the bound just as 27 does, while 26 picks the last entry.
    const auto kind = static_cast<std::size_t>(data->m_eEffectType);
    return kind < std::size(MAKERS) ? MAKERS[kind](data, target) : nullptr;
}

}  // namespace OrvixLogic
