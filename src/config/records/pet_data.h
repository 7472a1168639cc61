#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_ui.h"
#include "config/enums/pet_enums.h"
#include "platform/core/object.h"

class PetDataItem;

/// A pet: the tower that it fights as, its skills and its passive bonus.
class PetData : public Object {
public:
    explicit PetData(const PetDataItem& row);

    std::string m_sPetName() const { return LocalizedText(m_iPetNameID); }

    std::uint32_t ID;
    std::uint32_t m_iPetNameID;
    int m_iRace;
    int m_iTowerId;
    EPetRarity m_iRarity;
    std::vector<int> m_skillArray;
    EPetPassiveEffectType m_effectType;
    std::vector<int> m_iEffectParamsForLevel;  ///< Ten-thousandths, from level 1 to the pet's highest.
    int m_iEffectParams1;                      ///< By kind of bonus: a race, a tower class, an item or a relic.
    int m_iEffectParams2;
};
