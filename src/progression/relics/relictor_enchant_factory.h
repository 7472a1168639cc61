#pragma once

#include "config/enums/item_enums.h"

namespace OrvixLogic {

class GameManager;

/// The rates of the enchant types that count something in the player's state: a relic's damage percent is multiplied
/// by (value × rate + 1). Each reads the login's managers, and counts 0 where the login lacks one.
class RelictorEnchantFactory {
public:
    /// 1 for `TowerDamage`, the count of the type's own operation for the counting types, 0 for the others.
    static int GetRate(GameManager& manager, ERelictorEnchantType type);

    static int EachMythItem(GameManager& manager);
    static int EachLegendRuneStone(GameManager& manager);
    static int RelictorLevelCap(GameManager& manager);
    static int RelictorResearchLevel(GameManager& manager);
    static int UnlockTowerCount(GameManager& manager);
    static int BuilderLevel(GameManager& manager);
    static int PetTotalLevel(GameManager& manager);
    static int SharpItemTotalLevel(GameManager& manager);
    static int BlastItemTotalLevel(GameManager& manager);
    static int MagicItemTotalLevel(GameManager& manager);
    static int SummonItemTotalLevel(GameManager& manager);
};

}  // namespace OrvixLogic
