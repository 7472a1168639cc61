/*
 * Joins a path to the source or build folder that the build defines.
 */
#include "support/paths.h"

std::filesystem::path SourcePath(const std::filesystem::path& relative) {
    return ORVIX_SOURCE_DIR / relative;
}

std::filesystem::path BuildPath(const std::filesystem::path& relative) {
    return ORVIX_BINARY_DIR / relative;
}
