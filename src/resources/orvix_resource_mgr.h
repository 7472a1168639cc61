#pragma once

#include <optional>
#include <string>

#include "framework/singleton_static.h"
#include "resources/resource_cache_type.h"

class PlatformObject;
class SceneObject;

/// The loader that the game's own code and the hot-update module use. It passes everything on to `ResourceMgr`.
/// A path is a resource name, such as "resources/@prefab/TowerRoot.prefab".
class OrvixResourceMgr : public SingletonStatic<OrvixResourceMgr> {
public:
    /// Null when there is no such resource. `type` is exactly `SceneObject`, `SoundClip`, `AnimationClip`, `Texture`,
    /// `TextFile`, `Sprite` or `Material`; any other is an error. A text file is a copy. A sprite is the first of its
    /// texture, and is referenced whatever `cachetype` says.
    Ref<PlatformObject> LoadResourceOfType(TypeId type, const std::string& path, ResourceCacheType cachetype);

    template <class T>
    Ref<T> LoadResource(const std::string& path, ResourceCacheType cachetype) {
        return As<T>(LoadResourceOfType(TypeId::Of<T>(), path, cachetype));
    }

    /// A template, with a reference that the caller owes back.
    Ref<SceneObject> LoadEffect(const std::string& path);

    /// Nothing when there is no such resource. Keeps nothing cached.
    std::optional<std::string> LoadString(const std::string& path);

    /// Adds the scene of that name to the open ones.
    void LoadScene(const std::string& path);
    void UnLoadScene(const std::string& path);
};
