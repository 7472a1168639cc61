/*
 * Registers the anchor component and ties its members to the field names under which a visitor
 * reaches them.
 */
#include "presentation/views/monster_root_pack.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace OrvixLogic {
namespace {

const ComponentRegistration<MonsterRootPack> registration;

}  // namespace

// A field's name is separate from its member's, so renaming a member leaves the name unchanged.
void MonsterRootPack::DescribeFields(FieldVisitor& fields) {
    fields.Field("hitPoint", m_hitPoint);
    fields.Field("healthPoint", m_healthPoint);
    fields.Field("footPoint", m_footPoint);
    fields.Field("skinMeshRenderers", m_skinMeshRenderers);
    fields.Field("renderers", m_renderers);
}

}  // namespace OrvixLogic
