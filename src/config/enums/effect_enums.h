/*
 * Describes an effect by whom it hits, how widely, what sets it off and what it does, each in one
 * byte.
 */
#pragma once

#include <cstdint>

enum class EEffectTargetType : std::uint8_t { Monster, Tower };

/// The target alone, or every unit around it.
enum class EEffectTargetRange : std::uint8_t { Single, Range };

// Numbered by position from 0, so an entry inserted in the middle shifts those after it.
enum class EEffectTriggerType : std::uint8_t { None, Chance, Critical, Accumulate, Delay };

// Numbered explicitly, so reordering the lines changes no value.
enum class EEffectType : std::uint8_t {
    SharpDamage = 0,
    BlastDamage = 1,
    MagicDamage = 2,
    AttachBuff = 3,
    Call = 4,
    Stun = 5,
    AllDefence = 6,
    SharpDefence = 7,
    BlastDefence = 8,
    MagicDefence = 9,
    SpeedAdjust = 10,
    LifeAdjust = 11,
    NoHeal = 12,
    Cooldown = 13,
    CritChance = 14,
    CritDamage = 15,
    Range = 16,
    Damage = 17,
    SharpTowerDamage = 18,
    BlastTowerDamage = 19,
    MagicTowerDamage = 20,
    Visible = 21,
    HealthLose = 22,
    Purify = 23,
    DropCoin = 24,
    Vulnerable = 25,
    IgnoreInvisible = 26,
};
