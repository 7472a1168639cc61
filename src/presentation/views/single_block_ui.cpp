/*
 * Describes the component's grid cell to a field visitor, with the nested struct under "pos" and
 * its coordinates under "x" and "y".
 */
#include "presentation/views/single_block_ui.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace OrvixUI {
namespace {

const ComponentRegistration<SingleBlockUI> registration;

}  // namespace

void SingleBlockUI::Cell::DescribeFields(FieldVisitor& fields) {
    fields.Field("x", x);
    fields.Field("y", y);
}

void SingleBlockUI::DescribeFields(FieldVisitor& fields) {
    fields.Field("pos", pos);
}

}  // namespace OrvixUI
