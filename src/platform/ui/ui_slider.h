#pragma once

#include "platform/core/signal.h"
#include "platform/ui/touch.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_rect.h"

/// A value from 0 to 1, shown from left to right: the fill stretches over that much of its parent, and the handle
/// stands that far along its own. It is a progress bar unless it is made usable.
class UiSlider : public UiElement, public IPressReceiver, public IDragReceiver {
public:
    float Value() const { return m_value; }
    /// Kept within 0 to 1. The fill and the handle move at once.
    void SetValue(float value);
    Signal<float>& Changed() { return m_changed; }

    /// Whether touches set the value.
    bool IsUsable() const { return m_usable; }
    void SetUsable(bool usable) { m_usable = usable; }

    /// Either may be null.
    void SetParts(Ref<UiRect> fill, Ref<UiRect> handle);

    void OnPress(const Touch& touch) override { Follow(touch); }
    void OnRelease([[maybe_unused]] const Touch& touch) override {}
    void OnDragStart([[maybe_unused]] const Touch& touch) override {}
    void OnDragMove(const Touch& touch) override { Follow(touch); }
    void OnDragStop([[maybe_unused]] const Touch& touch) override {}

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnEnabled() override { SetValue(m_value); }
    void Dismantle() override;

private:
    void Follow(const Touch& touch);
    void PlaceParts();

    Ref<UiRect> m_fill;
    Ref<UiRect> m_handle;
    Signal<float> m_changed;
    float m_value = 0;
    bool m_usable = false;
};
