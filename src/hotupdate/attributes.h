#pragma once

#include <string_view>
#include <vector>

struct ScriptAttribute;

/// The attributes with which the module marks its classes and methods; docs/module.md gives their arguments.
namespace jov {

inline constexpr std::string_view REPLACE_TYPE = "jov.ReplaceType";
inline constexpr std::string_view REPLACE_FUNCTION = "jov.ReplaceFunction";
inline constexpr std::string_view PLATFORM = "jov.Platform";
inline constexpr std::string_view AUTO_INIT_AND_RELEASE = "jov.AutoInitAndRelease";

inline constexpr std::string_view ATTRIBUTES[] = {REPLACE_TYPE, REPLACE_FUNCTION, PLATFORM, AUTO_INIT_AND_RELEASE};

/// The first of that name, or null.
const ScriptAttribute* FindAttribute(const std::vector<ScriptAttribute>& attributes, std::string_view fullName);

/// The name of the platform that the game runs on, as `PlatformKind` spells it.
std::string_view CurrentPlatformName();

/// Whether the attributes name no platform, or the current one among others.
bool AppliesToCurrentPlatform(const std::vector<ScriptAttribute>& attributes);

}  // namespace jov
