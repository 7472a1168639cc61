#pragma once

#include <string_view>
#include <vector>

#include "platform/math/matrix4.h"
#include "platform/scene/scene_component.h"

/// Which pose stays as it is when an object gets another parent.
enum class KeepPose { World, Local };

/// An object's place in space and in the tree. Every object has exactly one, for life: destroying it destroys the
/// object. Only the local pose is stored; the world pose is worked out from the ancestors at each call.
class Transform : public SceneComponent {
public:
    /// A subclass may derive the position from something else, as a rectangle does from its anchors.
    virtual Vector3 LocalPosition() const { return m_localPosition; }
    virtual void SetLocalPosition(Vector3 position) { m_localPosition = position; }
    Rotation LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Rotation rotation) { m_localRotation = rotation.Normalized(); }
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { m_localRotation = Rotation::FromEuler(degrees); }
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale) { m_localScale = scale; }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Rotation GetRotation() const;
    void SetRotation(Rotation rotation);
    Vector3 EulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Rotation::FromEuler(degrees)); }
    /// The product of the scales down to here; only an estimate when rotated below an uneven scale.
    Vector3 WorldScale() const;

    Vector3 Right() const { return GetRotation().Right(); }
    Vector3 Up() const { return GetRotation().Up(); }
    Vector3 Forward() const { return GetRotation().Forward(); }
    /// Turns the forward axis to a point of the world; does nothing when it stands there.
    void Face(Vector3 point, Vector3 up = Vector3::UP);

    Vector3 PointToWorld(Vector3 localPoint) const;
    Vector3 PointToLocal(Vector3 worldPoint) const;
    Matrix4 LocalToWorld() const;

    /// Null for a root.
    Transform* Parent() const { return m_parent; }
    /// Becomes the last child of `parent`; a root of its scene when that is null or destroyed. Throws
    /// `std::invalid_argument` for a parent that is this or lies below it.
    void SetParent(Transform* parent, KeepPose keep = KeepPose::World);
    Transform& Root();
    /// Whether this is `ancestor` or lies below it.
    bool IsWithin(const Transform& ancestor) const;

    /// Copy the list before a walk that may move or destroy any of them.
    const std::vector<Ref<Transform>>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    /// Throws `std::out_of_range`.
    Ref<Transform> Child(int index) const { return m_children.at(static_cast<std::size_t>(index)); }
    /// 0 for a root.
    int IndexInParent() const;
    /// An index outside the list means the last place.
    void SetIndexInParent(int index);

    /// By the names from here down, joined by "/", active or not. The empty path is this; null when there is none.
    Ref<Transform> FindChild(std::string_view path);
    /// The first of that name at any depth below this, depth first.
    Ref<Transform> FindDescendant(std::string_view name) const;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void Dismantle() override;

private:
    friend class SceneObject;

    Vector3 m_localPosition;
    Rotation m_localRotation;
    Vector3 m_localScale = Vector3::ONE;
    Transform* m_parent = nullptr;
    std::vector<Ref<Transform>> m_children;
};
