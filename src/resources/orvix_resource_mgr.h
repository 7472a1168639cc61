#pragma once

#include <optional>
#include <string>

/// The loader that the game's own code uses. So far it reads only texts, from loose files in the package folder.
class OrvixResourceMgr {
public:
    /// Nothing when there is no resource of that name.
    static std::optional<std::string> LoadString(const std::string& path);
};
