#include "resources/orvix_resource_mgr.h"

#include "platform/storage/files.h"
#include "platform/storage/folders.h"

std::optional<std::string> OrvixResourceMgr::LoadString(const std::string& path) {
    const auto file = PathInside(Folders::Package(), path);
    if (!file || !FileExists(*file)) return std::nullopt;
    return ReadTextFile(*file);
}
