// The pet operations of `GameExtensions`: what a rarity weighs and which tower records are pets.

#include "config/constants/common_config.h"
#include "config/enums/pet_enums.h"
#include "config/records/tower_data.h"
#include "framework/game_extensions.h"

double GameExtensions::GetCoef(EPetRarity rarity) {
    using Pet = CommonConfig::PetInfo;
    switch (rarity) {
        case EPetRarity::Normal: return Pet::s_petTotalLevelCoef_Normal;
        case EPetRarity::Rare: return Pet::s_petTotalLevelCoef_Rare;
        case EPetRarity::Epic: return Pet::s_petTotalLevelCoef_Epic;
        case EPetRarity::Legendary: return Pet::s_petTotalLevelCoef_Legend;
        default: return 1;
    }
}

bool GameExtensions::IsPet(const TowerData& towerData) {
    return towerData.m_iPriority == 0 && towerData.m_iOrder == 0;
}
