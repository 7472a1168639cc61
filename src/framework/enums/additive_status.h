#pragma once

#include <cstdint>

/// One stat of a tower's bonus record.
enum class ETowerAdditiveStatus : std::int32_t {
    Invalid,
    DamagePercent,
    RangePercent,
    CritChance,
    CritDamage,
    CooldownPercent,
    DamageCount,
    SharpPenetration,
    BlastPenetration,
    MagicPenetration,
    CoinAdditive,
    SharpDamagePercent,
    BlastDamagePercent,
    MagicDamagePercent,
    BrokenInvisibleChance,
    NoHealChance,
    SlowChance,
    StunChance,
    FreezeChance,
    RepeatChance,
};

/// One stat of a monster's bonus record.
enum class EMonsterAdditiveStatus : std::int32_t {
    Invalid,
    AllDefence,
    SharpDefence,
    BlastDefence,
    MagicDefence,
    MoveSpeedPercent,
    CoinAdditive,
};

/// A stat that an item can roll, by the server's numbers. `GameExtensions::Remap` gives the tower's stat.
enum class EValidRandomStatus : std::int32_t {
    Invalid,
    Damage,
    Range,
    CritChance,
    CritDamage,
    Cooldown,
    SharpPenetration,
    BlastPenetration,
    MagicPenetration,
    CoinAdditive,
    SharpDamage,
    BlastDamage,
    MagicDamage,
    BrokenInvisible,
    NoHeal,
    Slow,
    Stun,
    Freeze,
    Repeat,
};
