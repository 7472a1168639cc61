/*
 * Registers the light as a component and passes its colour, strength and shadow settings to a
 * field visitor; no lighting is computed here.
 */
#include "platform/render/scene_light.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<SceneLight> registration;

}  // namespace

void SceneLight::DescribeFields(FieldVisitor& fields) {
    fields.Field("color", m_color);
    fields.Field("strength", m_strength);
    fields.Field("shadows", m_castsShadows);
    fields.Field("shadowHeight", m_shadowHeight);
    fields.Field("shadowColor", m_shadowColor);
}
