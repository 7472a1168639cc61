#pragma once

#include "resources/resource_loader.h"

namespace QvLib::ResMgr {

/// A loader that has nothing: it refuses every request and never calls back.
class EmptyLoader : public IResourceLoader {
public:
    bool OnSceneLoad([[maybe_unused]] const std::string& sceneName) override { return false; }
    bool OnSceneLoadAsync([[maybe_unused]] const std::string& sceneName, [[maybe_unused]] Action onEnd,
                          [[maybe_unused]] int priority) override {
        return false;
    }
    bool OnSceneClose([[maybe_unused]] const std::string& sceneName) override { return false; }
    Ref<Font> LoadFont([[maybe_unused]] const std::string& fileName,
                       [[maybe_unused]] ResourceCacheType cacheType) override {
        return nullptr;
    }
    bool LoadFontAsync([[maybe_unused]] const std::string& fileName, [[maybe_unused]] ResourceCacheType cacheType,
                       [[maybe_unused]] LoadProgress<Font> onProcess, [[maybe_unused]] int priority) override {
        return false;
    }
    Ref<SceneObject> LoadPrefab([[maybe_unused]] const std::string& fileName,
                                [[maybe_unused]] ResourceCacheType cacheType) override {
        return nullptr;
    }
    bool LoadPrefabAsync([[maybe_unused]] const std::string& fileName, [[maybe_unused]] ResourceCacheType cacheType,
                         [[maybe_unused]] LoadProgress<SceneObject> onProcess, [[maybe_unused]] int priority) override {
        return false;
    }
    Ref<Material> LoadMaterial([[maybe_unused]] const std::string& fileName,
                               [[maybe_unused]] ResourceCacheType cacheType) override {
        return nullptr;
    }
    bool LoadMaterialAsync([[maybe_unused]] const std::string& fileName, [[maybe_unused]] ResourceCacheType cacheType,
                           [[maybe_unused]] LoadProgress<Material> onProcess, [[maybe_unused]] int priority) override {
        return false;
    }
    Ref<Texture> LoadTexture([[maybe_unused]] const std::string& fileName,
                             [[maybe_unused]] ResourceCacheType cacheType) override {
        return nullptr;
    }
    bool LoadTextureAsync([[maybe_unused]] const std::string& fileName, [[maybe_unused]] ResourceCacheType cacheType,
                          [[maybe_unused]] LoadProgress<Texture> onProcess, [[maybe_unused]] int priority) override {
        return false;
    }
    Ref<SoundClip> LoadAudioClip([[maybe_unused]] const std::string& fileName,
                                 [[maybe_unused]] ResourceCacheType cacheType) override {
        return nullptr;
    }
    bool LoadAudioClipAsync([[maybe_unused]] const std::string& fileName, [[maybe_unused]] ResourceCacheType cacheType,
                            [[maybe_unused]] LoadProgress<SoundClip> onProcess,
                            [[maybe_unused]] int priority) override {
        return false;
    }
    std::optional<std::string> LoadText([[maybe_unused]] const std::string& fileName,
                                        [[maybe_unused]] ResourceCacheType cacheType) override {
        return std::nullopt;
    }
    std::optional<Bytes> LoadBytes([[maybe_unused]] const std::string& fileName,
                                   [[maybe_unused]] ResourceCacheType cacheType) override {
        return std::nullopt;
    }
    bool LoadTextAsync([[maybe_unused]] const std::string& fileName, [[maybe_unused]] ResourceCacheType cacheType,
                       [[maybe_unused]] LoadProgress<TextFile> onProcess, [[maybe_unused]] int priority) override {
        return false;
    }
    Ref<AnimationController> LoadAniController([[maybe_unused]] const std::string& fileName,
                                               [[maybe_unused]] ResourceCacheType cacheType) override {
        return nullptr;
    }
    bool LoadAniControllerAsync([[maybe_unused]] const std::string& fileName,
                                [[maybe_unused]] ResourceCacheType cacheType,
                                [[maybe_unused]] LoadProgress<AnimationController> onProcess,
                                [[maybe_unused]] int priority) override {
        return false;
    }
    Ref<AnimationClip> LoadAnimationClip([[maybe_unused]] const std::string& fileName,
                                         [[maybe_unused]] ResourceCacheType cacheType) override {
        return nullptr;
    }
    bool LoadAnimationClipAsync([[maybe_unused]] const std::string& fileName,
                                [[maybe_unused]] ResourceCacheType cacheType,
                                [[maybe_unused]] LoadProgress<AnimationClip> onProcess,
                                [[maybe_unused]] int priority) override {
        return false;
    }
    Ref<Shader> LoadShader([[maybe_unused]] const std::string& fileName,
                           [[maybe_unused]] ResourceCacheType cacheType) override {
        return nullptr;
    }
    bool LoadShaderAsync([[maybe_unused]] const std::string& fileName, [[maybe_unused]] ResourceCacheType cacheType,
                         [[maybe_unused]] LoadProgress<Shader> onProcess, [[maybe_unused]] int priority) override {
        return false;
    }
    std::optional<SpriteList> LoadSprites([[maybe_unused]] const std::string& fileName) override {
        return std::nullopt;
    }
    bool LoadSpritesAsync([[maybe_unused]] const std::string& fileName, [[maybe_unused]] SpritesProgress onProcess,
                          [[maybe_unused]] int priority) override {
        return false;
    }
    Ref<DataAsset> LoadDataAsset([[maybe_unused]] const std::string& fileName,
                                 [[maybe_unused]] ResourceCacheType cacheType) override {
        return nullptr;
    }
    bool LoadDataAssetAsync([[maybe_unused]] const std::string& fileName, [[maybe_unused]] ResourceCacheType cacheType,
                            [[maybe_unused]] LoadProgress<DataAsset> onProcess,
                            [[maybe_unused]] int priority) override {
        return false;
    }
    Ref<AssetCache> CreateCache([[maybe_unused]] const Ref<PlatformObject>& orgObj,
                                [[maybe_unused]] const std::string& fileName,
                                [[maybe_unused]] TypeId orgType) override {
        return nullptr;
    }
};

}  // namespace QvLib::ResMgr
