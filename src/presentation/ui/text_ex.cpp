/*
 * Extends the plain text with an id loaded from its fields, and on creation points textComponent
 * at the object itself.
 */
#include "presentation/ui/text_ex.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<TextEX> registration;

}  // namespace

const std::string TextEX::no_breaking_spacing = "\u00A0";

void TextEX::DescribeFields(FieldVisitor& fields) {
    UiText::DescribeFields(fields);
    fields.Field("textID", textID);
}

void TextEX::OnCreate() {
    UiText::OnCreate();
    textComponent = this;
}
