#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_ui.h"
#include "config/enums/science_enums.h"
#include "platform/core/object.h"

class ScienceDataItem;

/// A node of the science tree. The lists of values start at level 1. The science-tree manager builds these.
class ScienceData : public Object {
public:
    explicit ScienceData(const ScienceDataItem& row);

    std::uint32_t ID() const { return m_id; }

    std::string m_sScienceName() const { return GetTransName(); }
    std::string m_sScienceDesc() const { return GetTransDesc(); }
    std::string GetTransName() const { return LocalizedText(m_iScienceNameID); }
    std::string GetTransDesc() const { return LocalizedText(m_iScienceDescID); }

    std::uint32_t m_iScienceNameID;
    std::uint32_t m_iScienceDescID;
    std::string m_sScienceIcon;
    EScienceTreeType m_eScienceTreeType;
    std::uint32_t m_iNeedScienceId;  ///< The node to learn first.
    int m_iNeedScienceLevel;
    EScienceCondition m_iCondition;
    int m_iConditionParams;  ///< For `TotalInvest`, the points spent in this tree.
    int m_iMaxLevel = 0;
    std::vector<int> m_iNeedPointForLevel;  ///< At index i, the price of level i + 1.
    EScienceEffectType m_eEffectType;
    int m_iEffectParams1;
    int m_iEffectParams2;
    std::vector<int> m_iEffectParamsForLevel;
    std::vector<int> m_iEffectParams2ForLevel;     ///< Empty for an effect with one value.
    std::vector<int> m_iEffectDescParamsForLevel;  ///< What the description shows.
    std::vector<int> m_iEffectDescParams2ForLevel;

private:
    std::uint32_t m_id;
};
