/*
 * Keeps the boot's addresses and product id in one process-wide record that a platform reset puts
 * back to its defaults. The getters return references into that record, so a later set or reset
 * changes what a kept reference shows.
 */
#include "boot/boot_settings.h"

#include "platform/core/process_state.h"

namespace {

struct Settings {
    std::string cdnRoot;
    std::string baseUrl;
    int gameId = 0;
};

Settings settings;

const ResetHook resetSettings(ResetStage::Platform, [] { settings = {}; });

}  // namespace

const std::string& BootSettings::CdnRoot() {
    return settings.cdnRoot;
}

void BootSettings::SetCdnRoot(std::string url) {
    settings.cdnRoot = std::move(url);
}

const std::string& BootSettings::BaseUrl() {
    return settings.baseUrl;
}

void BootSettings::SetBaseUrl(std::string url) {
    // Lets callers append a file name directly: "list" becomes "list/", "list/" stays as it is,
    // and an empty string becomes "/".
    if (!url.ends_with('/')) url += '/';
    settings.baseUrl = std::move(url);
}

int BootSettings::GameId() {
    return settings.gameId;
}

void BootSettings::SetGameId(int id) {
    settings.gameId = id;
}
