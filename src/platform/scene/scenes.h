#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ordered_map.h"
#include "platform/core/signal.h"
#include "platform/scene/scene_object.h"

/// Trees of objects that were loaded together and go together.
class Scene : public Object {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene() override;

    const std::string& Name() const { return m_name; }
    std::vector<Ref<SceneObject>> Roots() const;

private:
    friend class SceneObject;

    std::string m_name;
    OrderedMap<ObjectId, Ref<SceneObject>> m_roots;
};

enum class SceneLoadMode { Replace, Add };

/// The scenes that are loaded. There is always a current one, which gets the new objects; at first it has no name.
class Scenes {
public:
    /// Instantiates `rootTemplates` as a new scene, at once. `Replace` unloads the others and makes it the current
    /// one. Its components are created, then `Loaded` is raised, and they start with the next walk.
    static Ref<Scene> Load(std::string name, const std::vector<Ref<SceneObject>>& rootTemplates,
                           SceneLoadMode mode = SceneLoadMode::Replace);
    /// Destroys the objects of the first scene of that name, at once. False when none is loaded.
    static bool Unload(std::string_view name);

    static Signal<Scene&, SceneLoadMode>& Loaded();

    /// Good until it is unloaded.
    static Scene& Current();
    /// Null when none of that name is loaded.
    static Ref<Scene> Find(std::string_view name);

    /// Takes the whole tree that `object` is in out of its scene, so that no load or unload destroys it.
    static void KeepAcrossLoads(SceneObject& object);

    /// Of all scenes, and then those that are kept across loads; active or not.
    static std::vector<Ref<SceneObject>> Roots();

    /// An active object by its name or the end of its path ("Panel/Title"); a leading "/" begins at a root. Like the
    /// searches below, it walks every scene.
    static Ref<SceneObject> FindObject(std::string_view path);

    /// On active objects.
    static Ref<SceneComponent> FindComponentOfType(TypeId type);
    static std::vector<Ref<SceneComponent>> FindComponentsOfType(TypeId type);

    template <class T>
    static Ref<T> FindComponent() {
        return As<T>(FindComponentOfType(TypeId::Of<T>()));
    }
    template <class T>
    static std::vector<Ref<T>> FindComponents() {
        return detail::AllAs<T>(FindComponentsOfType(TypeId::Of<T>()));
    }

private:
    friend class SceneObject;

    /// Holds the templates' roots. It is never loaded.
    static Scene& Templates();
};
