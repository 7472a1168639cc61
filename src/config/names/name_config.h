#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton_static.h"

class TabooManager;

namespace OrvixLogic {

/// The rules for player names. Of the code units up to "}" only letters and digits are allowed, and they are one
/// wide; all others are allowed and two wide. Making this also builds the forbidden-word filter.
class NameConfig : public SingletonStatic<NameConfig> {
public:
    static constexpr int MAX_NAME_LENGTH = 14;         ///< The greatest width.
    static constexpr float NOT_ASCII_TO_ASCII = 2.0f;  ///< The width of a wide code unit.

    NameConfig();

    /// The boot calls this once the tables are loaded. It is there for the module to replace.
    void InitConfig() {}

    bool CheckLength(std::string_view text) const;

    /// At the first rule that the name breaks, logs an error and shows the player a tip.
    bool CheckName(std::string_view text) const;

    /// Without emoji and illegal characters, and cut at the front until it fits. Forbidden words stay.
    std::string Validate(std::string_view text) const;

    /// Empty until the module has filled both lists.
    std::string GetRandomName() const;

    std::vector<std::string> m_firstNames;
    std::vector<std::string> m_secondNames;

private:
    Ref<TabooManager> m_tabooManager;
};

}  // namespace OrvixLogic
