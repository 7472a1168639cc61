#pragma once

#include <filesystem>

/// A path below the repository's root.
std::filesystem::path SourcePath(const std::filesystem::path& relative);

/// A path below the build folder. Executables are in "bin".
std::filesystem::path BuildPath(const std::filesystem::path& relative);
