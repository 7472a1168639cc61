#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"

class CheckedContent;

inline constexpr std::string_view BUNDLE_EXTENSION = ".ab";
inline constexpr std::string_view INDEX_FILE_NAME = "AssetBundles.xml";

struct BuiltFile {
    std::string name;
    Bytes content;
};

/// A bundle for each scene and one for the rest of each folder, in order of name, and last the bundle of the index.
/// Throws when two would get one name.
std::vector<BuiltFile> BuildBundles(const CheckedContent& content);
