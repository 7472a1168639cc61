/*
 * Hooks two application events: each scene load clears unused entries from the asset cache and
 * then unloads unused resources, and quitting closes HTTP before it tells the resource manager.
 */
#include "boot/panels/boot_housekeeping.h"

#include "boot/http/http_helper.h"
#include "platform/frame/application.h"
#include "platform/scene/scenes.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/resource_mgr.h"

BootHousekeeping::BootHousekeeping() {
    Scenes::Loaded().Add({this, &BootHousekeeping::OnSceneLoaded});
    Application::Quitting().Add({this, &BootHousekeeping::OnAppQuit});
}

void BootHousekeeping::OnSceneLoaded([[maybe_unused]] Scene& scene, [[maybe_unused]] SceneLoadMode mode) {
    AssetCacheManager::Instance().ClearUnUsed(false);
    ResourceMgr::Instance().UnloadUnUsed();
}

void BootHousekeeping::OnAppQuit() {
    QvHttpClient::HttpHelper::OnAppExit();
    ResourceMgr::Instance().OnApplicationQuit();
}
