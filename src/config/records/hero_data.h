/*
 * Holds one hero's configuration as plain values, with text ids in place of texts. The getters
 * call `LocalizedText` at each use, so the record itself never stores a translated string.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_ui.h"
#include "platform/core/object.h"

class HeroDataItem;

/// A hero. The hero manager builds these.
class HeroData : public Object {
public:
    explicit HeroData(const HeroDataItem& row);

    // Forwards to `GetTransName`, so both names give the same text.
    std::string m_sHeroName() const { return GetTransName(); }
    std::string m_sHeroDesc() const { return GetTransDesc(); }
    std::string GetTransName() const { return LocalizedText(m_iHeroNameID); }
    std::string GetTransDesc() const { return LocalizedText(m_iHeroDescID); }

    std::uint32_t ID;
    std::uint32_t m_iHeroNameID;
    std::uint32_t m_iHeroDescID;
    std::vector<int> m_skillArray;  ///< Never empty.
    std::string m_sHeroIcon;
    std::string m_sHeroHeadIcon;
};
