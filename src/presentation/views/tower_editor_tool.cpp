/*
 * Registers the component type at start-up and describes its fields by name to a visitor, those of
 * the tool and those of a root entry.
 */
#include "presentation/views/tower_editor_tool.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace OrvixLogic {
namespace {

const ComponentRegistration<TowerEditorTool> registration;

}  // namespace

void TowerEditorTool::URootData::DescribeFields(FieldVisitor& fields) {
    fields.Field("size", size);
    fields.Field("color", color);
    // The names follow EShape's order: sphere is 0, cube is 1.
    fields.Field("shape", shape, {"sphere", "cube"});
    fields.Field("root", root);
}

void TowerEditorTool::DescribeFields(FieldVisitor& fields) {
    fields.Field("enabledGizmos", EnabledGizmos);
    fields.Field("rootList", m_rootList);
}

}  // namespace OrvixLogic
