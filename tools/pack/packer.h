#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// A file or folder from elsewhere that is packed as if it lay in the content folder.
struct PackExtra {
    std::filesystem::path source;
    std::string place;  ///< "@staticjson" for a folder, "@dll/orvixhotfix.bytes" for a file.
};

struct PackOptions {
    std::filesystem::path content;
    std::vector<PackExtra> extras;

    std::filesystem::path package;  ///< Becomes the game's read-only data folder; empty for none.
    std::string platformFolder;     ///< Where in it the bundles go: "Android"; empty for Linux.
    bool bundlesInPackage = true;   ///< False leaves them all to the first update.

    std::filesystem::path cdn;  ///< Becomes the CDN's root, in which earlier versions stay; empty for none.
    std::string version;        ///< The resource version; when empty, it is derived from the content.
};

struct PackResult {
    std::string version;
    std::vector<std::string> files;  ///< The bundles' names, and last the index's.
};

/// Turns content into a package and a CDN tree, as docs/content.md describes; the same input gives the same bytes.
/// Every asset is loaded first, and if any fails nothing is written: this throws, with a line for each file at fault.
/// Main thread only.
PackResult Pack(const PackOptions& options);
