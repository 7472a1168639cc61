#pragma once

#include <cstdint>

enum class EPetRarity : std::int32_t { Normal = 1, Rare, Epic, Legendary, Count };

/// The names of the pet table's race numbers, for the screens; the battle reads the race as a plain int, 0 standing
/// for every race.
enum class EPetRace : std::int32_t { All = 0, A, B, C, D, E, F, G, H, I };

enum class EPetPassiveEffectType : std::int32_t {
    None = 0,
    DamageType = 1,
    EnvType = 2,
    TowerDamage = 3,
    MonsterDamage = 4,
    RelictorDamageAmplify = 5,
    ItemDamageAmplify = 6,
    RaceDamage = 7,
};
