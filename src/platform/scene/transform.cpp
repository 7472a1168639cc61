/*
 * Works out world poses by recursion through the parents and turns world values back into local
 * ones for storing. Nothing is cached, so a moved ancestor shows at once in everything below it,
 * and each world query costs more the deeper the object lies. Changes of parent go through the
 * owning object, and the walks by name go down the child lists.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<Transform> registration;

}  // namespace

Vector3 Transform::Position() const {
    // Asks the virtual `LocalPosition` and not the field, so that a subclass with a derived
    // position gets its own.
    return m_parent ? m_parent->PointToWorld(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(m_parent ? m_parent->PointToLocal(position) : position);
}

Rotation Transform::GetRotation() const {
    return m_parent ? m_parent->GetRotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(Rotation rotation) {
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left. Below a parent turned by 90 degrees, a wanted 120 about the same axis is stored as 30.
    SetLocalRotation(m_parent ? m_parent->GetRotation().Inverse() * rotation : rotation);
}

Vector3 Transform::WorldScale() const {
    return m_parent ? Scaled(m_localScale, m_parent->WorldScale()) : m_localScale;
}

void Transform::Face(Vector3 point, Vector3 up) {
    const Vector3 direction = point - Position();
    if (direction.Normalized() != Vector3::ZERO) SetRotation(Rotation::Looking(direction, up));
}

Vector3 Transform::PointToWorld(Vector3 localPoint) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position (5, 0, 0), the
    // point (1, 0, 0) becomes (7, 0, 0).
    const Vector3 inParent = LocalPosition() + m_localRotation * Scaled(localPoint, m_localScale);
    return m_parent ? m_parent->PointToWorld(inParent) : inParent;
}

Vector3 Transform::PointToLocal(Vector3 worldPoint) const {
    // Undoes the steps in reverse, outermost ancestor first: 7 less 5 is 2, and divided by the
    // scale 2 gives 1.
    const Vector3 inParent = m_parent ? m_parent->PointToLocal(worldPoint) : worldPoint;
    return Unscaled(m_localRotation.Inverse() * (inParent - LocalPosition()), m_localScale);
}

Matrix4 Transform::LocalToWorld() const {
    const Matrix4 local = Matrix4::Compose(LocalPosition(), m_localRotation, m_localScale);
    return m_parent ? m_parent->LocalToWorld() * local : local;
}

void Transform::SetParent(Transform* parent, KeepPose keep) {
    if (parent && parent->Owner().HasBegunDestruction()) parent = nullptr;
    if (parent == m_parent || Owner().HasBegunDestruction()) return;
    // A loop in the parent links would make the recursive walks endless. The check comes before
    // any change, so a throw leaves the tree as it was.
    if (parent && parent->IsWithin(*this)) throw std::invalid_argument("'" + Name() + "' cannot be put below itself");

    // Read while the old parent still applies; after `MoveTo` the same calls would go through the
    // new one.
    const Vector3 position = Position();
    const Rotation rotation = GetRotation();
    const Vector3 scale = WorldScale();
    Owner().MoveTo(parent, Owner().GetScene());
    if (keep == KeepPose::World) {
        SetPosition(position);
        SetRotation(rotation);
        // An object of world scale 6 gets a local scale of 2 below a parent of scale 3.
        m_localScale = parent ? Unscaled(scale, parent->WorldScale()) : scale;
    }
    Owner().RefreshActivity();
}

Transform& Transform::Root() {
    return m_parent ? m_parent->Root() : *this;
}

bool Transform::IsWithin(const Transform& ancestor) const {
    return this == &ancestor || (m_parent && m_parent->IsWithin(ancestor));
}

int Transform::IndexInParent() const {
    if (!m_parent) return 0;
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::ranges::find(siblings, this, &Ref<Transform>::get) - siblings.begin());
}

void Transform::SetIndexInParent(int index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    // With 4 children, -1 and 7 both become 3. The erase leaves 3 entries, so inserting at 3 is
    // still valid and means the end.
    if (index < 0 || index >= m_parent->ChildCount()) index = m_parent->ChildCount() - 1;
    // Held here so that the erase does not drop the list's reference while this is still in use.
    Ref<Transform> self = Share(this);
    std::erase(siblings, self);
    siblings.insert(siblings.begin() + index, std::move(self));
}

Ref<Transform> Transform::FindChild(std::string_view path) {
    if (path.empty()) return Share(this);
    const std::string_view name = path.substr(0, path.find('/'));
    const std::string_view rest = path.substr(std::min(name.size() + 1, path.size()));
    for (const Ref<Transform>& child : m_children) {
        if (child->Name() != name) continue;
        // Siblings may share a name, so a branch without the rest of the path does not end the
        // search.
        if (Ref<Transform> found = child->FindChild(rest)) return found;
    }
    return nullptr;
}

Ref<Transform> Transform::FindDescendant(std::string_view name) const {
    for (const Ref<Transform>& child : m_children) {
        if (child->Name() == name) return child;
        // A match deep below the first child wins over the second child itself.
        if (Ref<Transform> found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

void Transform::DescribeFields(FieldVisitor& fields) {
    // The order counts: `FieldCopier` hands values back by position, not by name.
    fields.Field("position", m_localPosition);
    fields.Field("rotation", m_localRotation);
    fields.Field("scale", m_localScale);
}

void Transform::Dismantle() {
    Owner().DestroyNow();
    SceneComponent::Dismantle();
}
