#include "resources/orvix_resource_mgr.h"

#include <filesystem>

#include "platform/animation/animation_clip.h"
#include "platform/assets/material.h"
#include "platform/assets/plain_assets.h"
#include "platform/core/log_sink.h"
#include "platform/scene/scene_object.h"
#include "resources/resource_mgr.h"

namespace {

Ref<TextFile> LoadTextFile(const std::string& path, ResourceCacheType cachetype) {
    const std::optional<std::string> text = ResourceMgr::Instance().LoadText(path, cachetype);
    return text ? Make<TextFile>(std::filesystem::path(path).stem().string(), ToBytes(*text)) : nullptr;
}

Ref<Sprite> LoadFirstSprite(const std::string& path) {
    const auto sprites = ResourceMgr::Instance().LoadSprites(path);
    return sprites && !sprites->empty() ? sprites->front() : nullptr;
}

}  // namespace

Ref<PlatformObject> OrvixResourceMgr::LoadResourceOfType(TypeId type, const std::string& path,
                                                         ResourceCacheType cachetype) {
    ResourceMgr& resources = ResourceMgr::Instance();
    if (type == TypeId::Of<SceneObject>()) return resources.LoadPrefab(path, cachetype);
    if (type == TypeId::Of<SoundClip>()) return resources.LoadAudioClip(path, cachetype);
    if (type == TypeId::Of<AnimationClip>()) return resources.LoadAnimationClip(path, cachetype);
    if (type == TypeId::Of<Texture>()) return resources.LoadTexture(path, cachetype);
    if (type == TypeId::Of<TextFile>()) return LoadTextFile(path, cachetype);
    if (type == TypeId::Of<Sprite>()) return LoadFirstSprite(path);
    if (type == TypeId::Of<Material>()) return resources.LoadMaterial(path, cachetype);

    LogSink::Error("Cannt Load Resource:" + type.Name() + "Path:" + path);
    return nullptr;
}

Ref<SceneObject> OrvixResourceMgr::LoadEffect(const std::string& path) {
    return LoadResource<SceneObject>(path, ResourceCacheType::rctRefAdd);
}

std::optional<std::string> OrvixResourceMgr::LoadString(const std::string& path) {
    return ResourceMgr::Instance().LoadText(path, ResourceCacheType::rctNone);
}

void OrvixResourceMgr::LoadScene(const std::string& path) {
    ResourceMgr::Instance().LoadScene(path, /*isAdd=*/true);
}

void OrvixResourceMgr::UnLoadScene(const std::string& path) {
    ResourceMgr::Instance().CloseScene(path);
}
