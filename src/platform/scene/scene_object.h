#pragma once

#include <string>
#include <vector>

#include "platform/scene/component_types.h"
#include "platform/scene/transform.h"

class Scene;

/// Whether a search down the tree enters the objects that are switched off.
enum class Inactive { Skip, Include };

namespace detail {

template <class T>
std::vector<Ref<T>> AllAs(const std::vector<Ref<SceneComponent>>& components) {
    std::vector<Ref<T>> typed;
    typed.reserve(components.size());
    for (const Ref<SceneComponent>& component : components) {
        typed.push_back(As<T>(component));
    }
    return typed;
}

}  // namespace detail

/// A node of a scene: a name, a transform and components. It lives until it is destroyed, whether or not anyone holds
/// it, and takes its components and children along. A template is a tree outside any scene: it gets no calls, and is
/// there to be instantiated.
class SceneObject : public PlatformObject {
public:
    static constexpr int LAYER_COUNT = 32;

    /// An active root of the current scene. `transformType` is a registered subclass of `Transform`, or none.
    static Ref<SceneObject> Create(std::string name, TypeId transformType = {});
    /// The root of a template. Whatever is put below a template is one too.
    static Ref<SceneObject> CreateTemplate(std::string name, TypeId transformType = {});
    /// The last child of this, at its origin.
    Ref<SceneObject> CreateChild(std::string name, TypeId transformType = {});

    /// Copies this tree, with its local pose, to below `parent` or into the current scene. The copy's components get
    /// the authored fields, references into the tree pointing at the copies, before any of them is called. Throws
    /// `std::logic_error` when this is destroyed.
    Ref<SceneObject> Instantiate(Transform* parent = nullptr);
    /// The same, with a pose in the world.
    Ref<SceneObject> InstantiateAt(Vector3 position, Rotation rotation, Transform* parent = nullptr);

    Transform& GetTransform() const { return *m_transform; }
    /// Null once destroyed.
    Scene* GetScene() const;
    bool IsTemplate() const;

    /// The object's own switch.
    bool IsActive() const { return m_active; }
    void SetActive(bool active);
    /// Whether it is in a scene, and it and all its ancestors are switched on.
    bool IsActiveInScene() const { return m_activeInScene; }

    int Layer() const { return m_layer; }
    /// Throws `std::out_of_range` unless it is below `LAYER_COUNT`.
    void SetLayer(int layer);
    /// Whether the bit of its layer is set.
    bool IsInLayers(int mask) const { return (mask >> m_layer & 1) != 0; }

    /// On an active object the component's `OnCreate` and `OnEnabled` run before this returns. Throws for a destroyed
    /// object, a type that is not registered, and a transform.
    Ref<SceneComponent> AddComponentOfType(TypeId type);

    /// In the order they were added, the transform first.
    const std::vector<Ref<SceneComponent>>& Components() const { return m_components; }

    /// Lookups match subclasses and interfaces too. "Below" and "above" begin with this object, active or not.
    Ref<SceneComponent> FindComponentOfType(TypeId type) const;
    Ref<SceneComponent> FindComponentAboveOfType(TypeId type) const;
    Ref<SceneComponent> FindComponentBelowOfType(TypeId type, Inactive inactive = Inactive::Skip) const;
    std::vector<Ref<SceneComponent>> FindComponentsOfType(TypeId type) const;
    std::vector<Ref<SceneComponent>> FindComponentsBelowOfType(TypeId type, Inactive inactive = Inactive::Skip) const;

    template <class T>
    Ref<T> AddComponent() {
        return As<T>(AddComponentOfType(ComponentTypes::Register<T>()));
    }
    template <class T>
    Ref<T> FindComponent() const {
        return As<T>(FindComponentOfType(TypeId::Of<T>()));
    }
    template <class T>
    Ref<T> FindComponentAbove() const {
        return As<T>(FindComponentAboveOfType(TypeId::Of<T>()));
    }
    template <class T>
    Ref<T> FindComponentBelow(Inactive inactive = Inactive::Skip) const {
        return As<T>(FindComponentBelowOfType(TypeId::Of<T>(), inactive));
    }
    template <class T>
    std::vector<Ref<T>> FindComponents() const {
        return detail::AllAs<T>(FindComponentsOfType(TypeId::Of<T>()));
    }
    template <class T>
    std::vector<Ref<T>> FindComponentsBelow(Inactive inactive = Inactive::Skip) const {
        return detail::AllAs<T>(FindComponentsBelowOfType(TypeId::Of<T>(), inactive));
    }

    TypeId DynamicType() const override { return TypeId::Of<SceneObject>(); }

protected:
    SceneObject() = default;

    void SetTransform(Transform& transform);
    void Dismantle() override;

private:
    friend class Scene;
    friend class SceneComponent;
    friend class Scenes;
    friend class Transform;

    static Ref<SceneObject> CreateAt(Transform* parent, Scene* scene, std::string name, TypeId transformType);
    Ref<SceneObject> PlaceCopy(Transform* parent);

    /// Links it below `parent`, else as a root of `scene`, else nowhere. Calls no component.
    void MoveTo(Transform* parent, Scene* scene);
    void Detach(const SceneComponent& component);

    /// Works out anew what is active from here down, and only then tells the components.
    void RefreshActivity();
    void UpdateActivity(std::vector<Ref<SceneComponent>>& affected);
    static void CatchUp(const std::vector<Ref<SceneComponent>>& affected);
    void DestroyParts();

    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;  ///< Set in roots only.
    std::vector<Ref<SceneComponent>> m_components;
    int m_layer = 0;
    bool m_active = true;
    bool m_activeInScene = false;
};

namespace detail {

/// An object and its transform in one block of memory, so that holding either keeps both, without a cycle.
template <class TransformType>
class ObjectWith final : public SceneObject {
public:
    ObjectWith() { SetTransform(m_ownTransform); }

private:
    TransformType m_ownTransform;
};

}  // namespace detail
