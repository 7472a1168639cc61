/*
 * Numbers item qualities, item statuses and the kinds of relic enchant.
 */
#pragma once

#include <cstdint>

/// The quality of an item, a rune stone or an enchant.
enum class EItemQuality : std::int32_t { Random = -1, Normal, Rare, Epic, Legendary, Myth };

// Starts at 1, so a zeroed variable matches neither entry.
enum class EItemStatusType : std::int32_t { Normal = 1, Advanced };

// Zero is no kind here either; the explicit numbers keep each kind's value when lines move.
enum class ERelictorEnchantType : std::int32_t {
    TowerDamage = 1,
    SharpDamage = 2,
    MagicDamage = 3,
    BlastDamage = 4,
    SharpTower = 5,
    BlastTower = 6,
    MagicTower = 7,
    SummonTower = 8,
    EachMythItem = 9,
    EachLegendRuneStone = 10,
    RelictorLevelCap = 11,
    RelictorResearchLevel = 12,
    UnlockTowerCount = 13,
    BuilderLevel = 14,
    PetTotalLevel = 15,
    SharpItemTotalLevel = 16,
    BlastItemTotalLevel = 17,
    MagicItemTotalLevel = 18,
    SummonItemTotalLevel = 19,
};
