#include "platform/ui/ui_slider.h"

#include <cmath>

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<UiSlider> registration;

}  // namespace

void UiSlider::SetValue(float value) {
    const float before = std::exchange(m_value, std::isnan(value) ? 0 : Clamp01(value));
    PlaceParts();
    if (m_value != before) m_changed.Raise(m_value);
}

void UiSlider::SetParts(Ref<UiRect> fill, Ref<UiRect> handle) {
    m_fill = std::move(fill);
    m_handle = std::move(handle);
    PlaceParts();
}

void UiSlider::DescribeFields(FieldVisitor& fields) {
    fields.Field("fill", m_fill);
    fields.Field("handle", m_handle);
    fields.Field("value", m_value);
    fields.Field("usable", m_usable);
}

void UiSlider::Dismantle() {
    UiElement::Dismantle();
    m_changed.Clear();
}

void UiSlider::Follow(const Touch& touch) {
    if (!m_usable) return;
    const UiRect* part = m_handle ? m_handle.get() : m_fill.get();
    const UiRect* track = part ? dynamic_cast<const UiRect*>(part->Parent()) : nullptr;
    if (!track) track = &GetRect();
    SetValue(FractionBetween(track->Area().x, track->Area().Max().x, track->ScreenToLocal(touch.position).x));
}

void UiSlider::PlaceParts() {
    if (m_fill) m_fill->SetAnchors({0, 0}, {m_value, 1});
    if (m_handle) m_handle->SetAnchors({m_value, m_handle->AnchorMin().y}, {m_value, m_handle->AnchorMax().y});
}
