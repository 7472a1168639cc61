/*
 * Keeps the collider in the shared running list from enabling to disabling, which is where ray
 * casts find it, and names its three fields to a field visitor.
 */
#include "platform/physics/box_collider.h"

#include "platform/physics/running_colliders.h"
#include "platform/scene/component_types.h"
#include "platform/scene/field_visitor.h"

namespace {

const ComponentRegistration<BoxCollider> boxCollider;

}  // namespace

void BoxCollider::DescribeFields(FieldVisitor& fields) {
    fields.Field("center", m_center);
    fields.Field("size", m_size);
    fields.Field("isTrigger", m_isTrigger);
}

void BoxCollider::OnEnabled() {
    detail::RunningColliders().push_back(this);
}

void BoxCollider::OnDisabled() {
    std::erase(detail::RunningColliders(), this);
}
