/*
 * Applies a relic's debuff effect in one of two ways, chosen by IsDuration. A duration effect goes
 * through the base's Attach and Detach, which reach AddToFigure and there shift a coefficient of
 * the relic manager. The other way hooks monster spawns, and OnSpawnMonster then sets a damage
 * coefficient on each monster it is given.
 */
#include "progression/relics/effectors/relictor_effector_buff.h"

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "config/rows/relic_rows.h"
#include "progression/relics/relictor_manager.h"

namespace OrvixLogic {

namespace {

/// The debuff that `effect_params1` names for the effect.
EMonsterDebuffType DebuffOf(ERelictorEffect effect, int param) {
    // The same parameter means different debuffs by effect: 2 is NoHeal for BuffDuration but Stun
    // otherwise.
    if (effect == ERelictorEffect::BuffDuration) {
        if (param == 1) return EMonsterDebuffType::Visible;
        if (param == 2) return EMonsterDebuffType::NoHeal;
    } else if (param == 2) {
        return EMonsterDebuffType::Stun;
    }
    return EMonsterDebuffType::Slow;
}

}  // namespace

// DebuffOf can read the effect and the row here because the base class is constructed before this
// member.
RelictorEffector_Buff::RelictorEffector_Buff(RelictorData& data)
    : RelictorSpawnEffectorBase(data, false),
      m_eMonsterDebuffType(DebuffOf(m_eRelicEffect, m_rawRelic->effect_params1)) {
    // Only the duration coefficients live in the relic manager, so the spawn effect neither looks
    // it up nor warns about it.
    if (!IsDuration()) return;
    m_relictorManager = Share(GameManager::Instance().Get<RelictorManager>());
    if (m_relictorManager.expired()) LogLacking("relic manager");
}

void RelictorEffector_Buff::Attach(int level) {
    if (IsDuration()) {
        RelictorEffectorBase::Attach(level);
    } else {
        HookSpawns(level);
    }
}

void RelictorEffector_Buff::Detach() {
    if (IsDuration()) {
        RelictorEffectorBase::Detach();
    } else {
        UnhookSpawns();
    }
}

void RelictorEffector_Buff::AddToFigure(float change) {
    const Ref<RelictorManager> relics = m_relictorManager.lock();
    if (!relics) return;
    // Slow matches neither branch, so such a duration effect leaves both coefficients as they are.
    if (m_eMonsterDebuffType == EMonsterDebuffType::NoHeal) {
        relics->SetNoHealBuffDurationIncomeCoef(relics->NoHealBuffDurationIncomeCoef() + change);
    } else if (m_eMonsterDebuffType == EMonsterDebuffType::Visible) {
        relics->SetVisibleBuffDurationIncomeCoef(relics->VisibleBuffDurationIncomeCoef() + change);
    }
}

void RelictorEffector_Buff::OnSpawnMonster(MonsterBehavior& monster,
                                           [[maybe_unused]] MonsterManager::ESpawnMonsterType spawnType) {
    // A monster without a health component has nowhere to keep the coefficient and is passed over.
    if (!monster.m_health) return;
    monster.m_health->SetDamageCoef(EMonsterDamageCoefOfDebuff::RelictorEffector, m_eMonsterDebuffType,
                                    CurrentChange());
}

}  // namespace OrvixLogic
