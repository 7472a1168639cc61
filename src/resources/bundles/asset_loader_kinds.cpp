// The loads by kind of `AssetLoader`, each an entry to one of its two cores.

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_controller.h"
#include "platform/assets/material.h"
#include "platform/assets/plain_assets.h"
#include "platform/assets/shader.h"
#include "platform/assets/texture.h"
#include "platform/scene/scene_object.h"
#include "resources/bundles/asset_loader.h"

// Gives each kind of asset a typed way into the loader's two templates, `LoadObject` for a load
// that returns the asset and `LoadObjectAsync` for one that reports to a callback. An entry
// settles the asset type and, for all kinds but prefabs, the suffix that goes with the name to
// `TransFileName`. The entries keep no state and check nothing, so what a failed or repeated load
// gives is settled in the templates. Text and raw bytes share one type and one suffix, `TextFile`
// and ".bytes", and differ only in what is taken out of the loaded file.
Ref<Font> AssetLoader::LoadFont(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<Font>(TransFileName(fileName, ".ttf"), cacheType);
}

bool AssetLoader::LoadFontAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<Font> onProcess,
                                int priority) {
    // No asset type is named here: it is told by the type of `onProcess` alone, so changing the
    // callback's type changes what is asked for. The template takes the priority before the
    // callback, the reverse of this method's own order. The callback came in by value, and the
    // move hands it on without another copy.
    return LoadObjectAsync(TransFileName(fileName, ".ttf"), cacheType, priority, std::move(onProcess));
}

Ref<SceneObject> AssetLoader::LoadPrefab(const std::string& fileName, ResourceCacheType cacheType) {
    // The name goes on exactly as given, with no suffix added for it, so the caller must already
    // have it in the form that `LoadObject` looks up.
    return LoadObject<SceneObject>(fileName, cacheType);
}

bool AssetLoader::LoadPrefabAsync(const std::string& fileName, ResourceCacheType cacheType,
                                  LoadProgress<SceneObject> onProcess, int priority) {
    // The name is passed unchanged here too, so that both prefab loads ask for the same name.
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

Ref<Material> AssetLoader::LoadMaterial(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<Material>(TransFileName(fileName, ".mat"), cacheType);
}

bool AssetLoader::LoadMaterialAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    LoadProgress<Material> onProcess, int priority) {
    return LoadObjectAsync(TransFileName(fileName, ".mat"), cacheType, priority, std::move(onProcess));
}

Ref<Texture> AssetLoader::LoadTexture(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<Texture>(TransFileName(fileName, ".tex"), cacheType);
}

bool AssetLoader::LoadTextureAsync(const std::string& fileName, ResourceCacheType cacheType,
                                   LoadProgress<Texture> onProcess, int priority) {
    return LoadObjectAsync(TransFileName(fileName, ".tex"), cacheType, priority, std::move(onProcess));
}

Ref<SoundClip> AssetLoader::LoadAudioClip(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<SoundClip>(TransFileName(fileName, ".audio"), cacheType);
}

bool AssetLoader::LoadAudioClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                     LoadProgress<SoundClip> onProcess, int priority) {
    return LoadObjectAsync(TransFileName(fileName, ".audio"), cacheType, priority, std::move(onProcess));
}

// Tells a failed load from an empty file: the first gives no value, the second a value that holds
// an empty text. Callers should therefore test the optional and not the text.
std::optional<std::string> AssetLoader::LoadText(const std::string& fileName, ResourceCacheType cacheType) {
    const Ref<TextFile> file = LoadObject<TextFile>(TransFileName(fileName, ".bytes"), cacheType);
    // The text is put into the returned optional, so the caller's string does not depend on
    // `file`, which goes at the end of the method.
    return file ? std::optional(file->Text()) : std::nullopt;
}

// Loads the same name as the same type as `LoadText`, and differs only in taking `Content()` in
// place of `Text()`. A change to the suffix has to be made in both, and in `LoadTextAsync`.
std::optional<Bytes> AssetLoader::LoadBytes(const std::string& fileName, ResourceCacheType cacheType) {
    const Ref<TextFile> file = LoadObject<TextFile>(TransFileName(fileName, ".bytes"), cacheType);
    return file ? std::optional(file->Content()) : std::nullopt;
}

// The callback deals in the `TextFile` itself and not in an optional text, so one asynchronous
// load serves callers that want `Text()` and those that want `Content()`.
bool AssetLoader::LoadTextAsync(const std::string& fileName, ResourceCacheType cacheType,
                                LoadProgress<TextFile> onProcess, int priority) {
    return LoadObjectAsync(TransFileName(fileName, ".bytes"), cacheType, priority, std::move(onProcess));
}

Ref<AnimationController> AssetLoader::LoadAniController(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<AnimationController>(TransFileName(fileName, ".controller"), cacheType);
}

bool AssetLoader::LoadAniControllerAsync(const std::string& fileName, ResourceCacheType cacheType,
                                         LoadProgress<AnimationController> onProcess, int priority) {
    return LoadObjectAsync(TransFileName(fileName, ".controller"), cacheType, priority, std::move(onProcess));
}

Ref<AnimationClip> AssetLoader::LoadAnimationClip(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<AnimationClip>(TransFileName(fileName, ".anim"), cacheType);
}

bool AssetLoader::LoadAnimationClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                         LoadProgress<AnimationClip> onProcess, int priority) {
    return LoadObjectAsync(TransFileName(fileName, ".anim"), cacheType, priority, std::move(onProcess));
}

Ref<Shader> AssetLoader::LoadShader(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<Shader>(TransFileName(fileName, ".shader"), cacheType);
}

bool AssetLoader::LoadShaderAsync(const std::string& fileName, ResourceCacheType cacheType,
                                  LoadProgress<Shader> onProcess, int priority) {
    return LoadObjectAsync(TransFileName(fileName, ".shader"), cacheType, priority, std::move(onProcess));
}

Ref<DataAsset> AssetLoader::LoadDataAsset(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<DataAsset>(TransFileName(fileName, ".asset"), cacheType);
}

bool AssetLoader::LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                                     LoadProgress<DataAsset> onProcess, int priority) {
    return LoadObjectAsync(TransFileName(fileName, ".asset"), cacheType, priority, std::move(onProcess));
}
