#pragma once

#include <cstdint>

enum class EPetRarity : std::int32_t { Normal = 1, Rare, Epic, Legendary, Count };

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
