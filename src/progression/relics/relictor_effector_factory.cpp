/*
 * Picks the effector class that carries out a relic's effect and builds it. `Spawn` switches on
 * the effect kind held in the relic's data, checks the class numbers that the table gives for the
 * tower and monster kinds, and passes the data on to the chosen effector. A row that fails a
 * check, or whose kind has no case, leaves a log line and yields null, so callers have to allow
 * for a relic without an effector.
 */
#include <fmt/format.h>

#include "config/enums/monster_enums.h"
#include "config/enums/tower_enums.h"
#include "config/rows/relic_rows.h"
#include "framework/logging/odebug.h"
#include "progression/relics/effectors/relictor_effector_buff.h"
#include "progression/relics/effectors/relictor_effector_builder.h"
#include "progression/relics/effectors/relictor_effector_damage_amplify.h"
#include "progression/relics/effectors/relictor_effector_damage_amplify_complex.h"
#include "progression/relics/effectors/relictor_effector_damage_amplify_listener.h"
#include "progression/relics/effectors/relictor_effector_empty.h"
#include "progression/relics/effectors/relictor_effector_hello_world.h"
#include "progression/relics/effectors/relictor_effector_monster.h"
#include "progression/relics/effectors/relictor_effector_resource.h"
#include "progression/relics/effectors/relictor_effector_tower.h"
#include "progression/relics/relictor_data.h"
#include "progression/relics/relictor_effector.h"

namespace OrvixLogic {

namespace {

// Both ends count as inside: for the range 0 to 4, the value 4 passes and 5 does not.
bool InRange(int value, int first, int last) {
    return value >= first && value <= last;
}

}  // namespace

Ref<IRelictorEffector> RelictorEffectorFactory::Spawn(RelictorData& data) {
    // The row is dereferenced without a test, so `data` has to carry one already; `MakeRelics`
    // leaves out ids that have no row.
    const RelictorDataItem& row = *data.m_rawRelic;
    // Logs and yields null in one step, so each failed check can simply return its result. The row
    // is captured by reference, which holds because the lambda ends with this call.
    const auto refuse = [&row](const char* what, int value) -> Ref<IRelictorEffector> {
        ODebug::LogError(fmt::format("relic {} names {} {}, which is none; it has no effect", row.id, what, value));
        return nullptr;
    };
    using E = ERelictorEffect;
    switch (data.m_eRelicEffect) {
        case E::TowerDamage:
        case E::TowerCritChance:
        case E::TowerCritDamage:
            // The table stores the tower class as a plain integer, which may match no enumerator;
            // the check stops such a number before an effector is built from it.
            if (!InRange(row.effect_params1, 0, static_cast<int>(ETowerType::Summon))) {
                return refuse("tower class", row.effect_params1);
            }
            return Make<RelictorEffector_Tower>(data);
        case E::MonsterDamage:
        case E::MonsterHealth:
        case E::MonsterSharpDefence:
        case E::MonsterBlastDefence:
        case E::MonsterMagicDefence:
            // The monster kinds need two valid numbers. They are tested in turn, so a row with
            // both wrong logs the monster type alone.
            if (!InRange(row.effect_params1, 0, static_cast<int>(EMonsterType::Boss))) {
                return refuse("monster type", row.effect_params1);
            }
            if (!InRange(row.effect_params2, 0, static_cast<int>(EMonsterMotionMode::Navy))) {
                return refuse("motion mode", row.effect_params2);
            }
            return Make<RelictorEffector_Monster>(data);
        case E::BuildBetterTower:
        case E::AutoCombineTime: return Make<RelictorEffector_Builder>(data);
        case E::BuildPriceIncomeCoef:
        case E::RelicIncomeCoef:
        case E::AllCoinIncomeCoef:
        case E::OfflineCoinIncomeCoef:
        case E::MonsterCoinIncomeCoef:
        case E::BossCoinIncomeCoef: return Make<RelictorEffector_Resource>(data);
        case E::HelloBetterWorld: return Make<RelictorEffector_HelloWorld>(data);
        case E::RelictorDamageAmplify:
        case E::ItemDamageAmplify:
        case E::RelictorStarDamageIncomeCoef:
        case E::ItemQualityDamageIncomeCoef: return Make<RelictorEffector_DamageAmplify>(data);
        case E::PetDamage:
        case E::PetCritChance:
        case E::PetCritDamage: return Make<RelictorEffector_Pet>(data);
        case E::BuffDuration:
        case E::DebuffVulnerable: return Make<RelictorEffector_Buff>(data);
        case E::RebornSpeedUp: return Make<RelictorEffector_Empty>(data);
        case E::PetQualityDamageAmplify:
        case E::RuneStoneSuitQualityDamageAmplify: return Make<RelictorEffector_DamageAmplify_Complex>(data);
        case E::TowerExtraLevelDamageAmplify: return Make<RelictorEffector_DamageAmplify_Listener>(data);
    }
    // Each case returns, so only a kind without a case arrives here. With no `default` in the
    // switch, a compiler can still warn about an enumerator that was left out.
    return refuse("effect", row.effect);
}

}  // namespace OrvixLogic
