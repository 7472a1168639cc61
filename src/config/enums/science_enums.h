/*
 * Gives one-byte types to the kinds of tree, condition and effect in the science system, and holds
 * no logic.
 */
#pragma once

#include <cstdint>

// Numbered by position from 0, so a name put in the middle would renumber those behind it.
enum class EScienceTreeType : std::uint8_t { Machine, Magic, Resource };

/// Every other value counts as met.
enum class EScienceCondition : std::uint8_t { TotalInvest };

// The values are written out, so a new name cannot shift the numbers of the others.
enum class EScienceEffectType : std::uint8_t {
    Cooldown = 0,
    Range = 1,
    Damage = 2,
    Marked = 3,
    ChanceFireRepeat = 4,
    HighHealthHighCrit = 5,
    MonsterSpeed = 6,
    SellTowerPrice = 7,
    MonsterDropCoin = 8,
    AutoCombineTime = 9,
    ItemUpgradePrice = 10,
    ChanceGetBetterItem = 11,
    ChanceSkillCooldown = 12,
    HelloBetterWorld = 13,
    RelictorUpgradePrice = 14,
    HelloWorldSpeed = 15,
    FreeAutoCombine = 16,
    LegendaryItemMergeCost = 17,
    FreeDiamondCount = 18,
    ShortenSkillCooldown = 19,
    PetDropChance = 20,
    RepeatDropDiamondChance = 21,
    RebornAccumulateAndRelic = 22,
    CritExtraDamage = 23,
    DamageCount = 24,
};
