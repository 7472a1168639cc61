#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/bytes.h"

/// The text of each source file, by its path below the module's folder: "ui/tips.lua".
using ModuleSources = std::map<std::string, std::string>;

/// The ".lua" files below `folder`. Throws when there are none.
ModuleSources ReadModuleSources(const std::filesystem::path& folder);

/// The same sources always give the same bytes. A syntax error throws `ScriptError`.
Bytes CompileModule(const ModuleSources& sources);
