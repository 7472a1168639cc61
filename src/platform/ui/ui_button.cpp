#include "platform/ui/ui_button.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_graphic.h"

namespace {

const ComponentRegistration<UiButton> registration;

constexpr Color HELD_TINT{0.75f, 0.75f, 0.75f, 1};
constexpr Color UNUSABLE_TINT{0.55f, 0.55f, 0.55f, 0.7f};

}  // namespace

void UiButton::SetUsable(bool usable) {
    if (std::exchange(m_usable, usable) != usable) ShowState(false);
}

void UiButton::OnPress([[maybe_unused]] const Touch& touch) {
    ShowState(true);
}

void UiButton::OnRelease([[maybe_unused]] const Touch& touch) {
    ShowState(false);
}

void UiButton::OnTap([[maybe_unused]] const Touch& touch) {
    if (m_usable) m_clicked.Raise();
}

void UiButton::DescribeFields(FieldVisitor& fields) {
    fields.Field("usable", m_usable);
}

void UiButton::Dismantle() {
    UiElement::Dismantle();
    m_clicked.Clear();
}

void UiButton::ShowState(bool held) {
    const Ref<UiGraphic> graphic = Owner().FindComponent<UiGraphic>();
    if (graphic) graphic->SetTint(!m_usable ? UNUSABLE_TINT : held ? HELD_TINT : Color::WHITE);
}
