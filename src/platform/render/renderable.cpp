/*
 * Manages a drawable's material, shared until a private copy is asked for, and gathers what its
 * look needs.
 */
#include "platform/render/renderable.h"

#include "platform/drawing/painter.h"
#include "platform/render/lightmaps.h"
#include "platform/scene/field_visitor.h"

void Renderable::SetSharedMaterial(Ref<Material> material) {
    // Setting the material that it already owns keeps it owned; any other counts as shared, so the
    // next OwnMaterial copies it. The comparison has to precede the move.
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
    fields.Field("lightmapIndex", m_lightmapIndex);
    fields.Field("lightmapScaleOffset", m_lightmapScaleOffset);
}

Look Renderable::LookWith(Color color) const {
    const auto [scaleX, scaleY, offsetX, offsetY] = m_lightmapScaleOffset;
    // One sample stands for the whole area: scale (0.5, 0.5) with offset (0.25, 0) reads at (0.5,
    // 0.25).
    const Vector2 middle{offsetX + scaleX / 2, offsetY + scaleY / 2};
    return {m_material.get(), &m_overrides, color, m_order, Lightmaps::LightAt(m_lightmapIndex, middle)};
}
