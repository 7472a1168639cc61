/*
 * Turns a science row's effect type into the matching effector object, grouping related types into
 * one class, and returns null when there is nothing to build, so a caller must check the result
 * before attaching.
 */
#include <fmt/format.h>

#include "config/records/science_data.h"
#include "framework/logging/odebug.h"
#include "progression/science/effectors/science_effector.h"
#include "progression/science/effectors/science_effector_tower_effect.h"
#include "progression/science/effectors/science_effectors.h"

namespace OrvixLogic {

Ref<IScienceEffector> ScienceEffectorFactory::Spawn(const Ref<ScienceData>& data) {
    // This case returns without a log line, unlike an unknown type below, since there is no row to
    // name.
    if (!data) return nullptr;
    using enum EScienceEffectType;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a newly added type. A number outside the enum matches no case and falls through to the
    // log.
    switch (data->m_eEffectType) {
        case Cooldown: return Make<ScienceEffector_TowerAdditive>(data, ETowerAdditiveStatus::CooldownPercent);
        case Range: return Make<ScienceEffector_TowerAdditive>(data, ETowerAdditiveStatus::RangePercent);
        case Damage: return Make<ScienceEffector_TowerAdditive>(data, ETowerAdditiveStatus::DamagePercent);
        // These five share one class, which reads the type from the row again and branches on it
        // in its attack callbacks. Moving a type here also needs a branch there.
        case Marked:
        case ChanceFireRepeat:
        case HighHealthHighCrit:
        case CritExtraDamage:
        case DamageCount: return Make<ScienceEffector_TowerEffect>(data);
        case MonsterSpeed: return Make<ScienceEffector_Monster>(data);
        case SellTowerPrice:
        case MonsterDropCoin:
        case ItemUpgradePrice:
        case RelictorUpgradePrice:
        case LegendaryItemMergeCost:
        case RebornAccumulateAndRelic: return Make<ScienceEffector_Resource>(data);
        case AutoCombineTime:
        case FreeAutoCombine: return Make<ScienceEffector_Builder>(data);
        case HelloBetterWorld:
        case HelloWorldSpeed: return Make<ScienceEffector_HelloWorld>(data);
        case ShortenSkillCooldown: return Make<ScienceEffector_Skill>(data);
        case ChanceGetBetterItem:
        case ChanceSkillCooldown:
        case FreeDiamondCount:
        case PetDropChance:
        case RepeatDropDiamondChance: return Make<ScienceEffector_Empty>(data);
    }
    ODebug::LogError(fmt::format("Science {} has effect type {}, which is none: it does nothing", data->ID(),
                                 static_cast<int>(data->m_eEffectType)));
    return nullptr;
}

}  // namespace OrvixLogic
