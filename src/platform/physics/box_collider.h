#pragma once

#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"

/// A box that rays can hit, in its object's frame: it turns, moves and scales with the transform. Only a running
/// collider is hit, so one on an inactive object or a template never is. A trigger only marks a volume: rays pass
/// through it, and the `TriggerListener`s of its object and of the objects whose colliders it overlaps are told.
class BoxCollider : public SceneComponent {
public:
    /// The middle of the box in the object's frame.
    Vector3 Center() const { return m_center; }
    void SetCenter(Vector3 center) { m_center = center; }
    /// The full lengths of the sides, before the transform's scale.
    Vector3 Size() const { return m_size; }
    void SetSize(Vector3 size) { m_size = size; }
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger) { m_isTrigger = isTrigger; }

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::ONE;
    bool m_isTrigger = false;
};
