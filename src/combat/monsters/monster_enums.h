#pragma once

#include <cstdint>

namespace OrvixLogic {

enum class EHealthStatus : std::int32_t { Alive, Dead };

// The sources of a monster's damage-taken coefficients, one family per list of its health. Each source adds its
// amount to the entry it owns and takes it back again when its effect ends.

enum class EMonsterDamageCoefSource : std::int32_t {
    Effector,
    RelictorEffector,
    PetEffector_Monster,
    PetEffector_Env,
    SeasonBuffEffector,
};
/// Per damage type.
enum class EMonsterDamageCoefOfDamageTypeSource : std::int32_t { PetEffector, SeasonBuffEffector };
/// Per class of the attacking tower.
enum class EMonsterDamageCoefOfTowerTypeSource : std::int32_t { SeasonBuffEffector };
/// Per debuff that the monster carries.
enum class EMonsterDamageCoefOfDebuff : std::int32_t { RelictorEffector, CycleChallengeSkill };

/// The monster affixes that are objects of their own rather than configured effects.
enum class EMonsterEffectType : std::int32_t { Flocks = 1 };

}  // namespace OrvixLogic
