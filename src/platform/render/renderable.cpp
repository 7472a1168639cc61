#include "platform/render/renderable.h"

#include "platform/drawing/painter.h"
#include "platform/scene/field_visitor.h"

void Renderable::SetSharedMaterial(Ref<Material> material) {
    m_ownsMaterial = m_ownsMaterial && material == m_material;
    m_material = std::move(material);
}

Ref<Material> Renderable::OwnMaterial() {
    if (!Exists(m_material)) return nullptr;
    if (!m_ownsMaterial) SetOwnMaterial(m_material->Copy());
    return m_material;
}

void Renderable::SetOwnMaterial(Ref<Material> material) {
    m_material = std::move(material);
    m_ownsMaterial = true;
}

void Renderable::DescribeFields(FieldVisitor& fields) {
    fields.Field("material", m_material);
    fields.Field("shadow", m_castsShadow);
    fields.Field("order", m_order);
}

Look Renderable::LookWith(Color color) const {
    return {m_material.get(), &m_overrides, color, m_order};
}
