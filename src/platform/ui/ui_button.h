#pragma once

#include "platform/core/signal.h"
#include "platform/ui/touch.h"
#include "platform/ui/ui_element.h"

/// Reports taps on the graphics of its object and of those below. Its object's own graphic darkens while it is held,
/// and greys while the button is not usable.
class UiButton : public UiElement, public IPressReceiver, public ITapReceiver {
public:
    Signal<>& Clicked() { return m_clicked; }

    /// One that is not usable still keeps touches from what lies behind it.
    bool IsUsable() const { return m_usable; }
    void SetUsable(bool usable);

    void OnPress(const Touch& touch) override;
    void OnRelease(const Touch& touch) override;
    void OnTap(const Touch& touch) override;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnEnabled() override { ShowState(false); }
    void OnDisabled() override { ShowState(false); }
    void Dismantle() override;

private:
    void ShowState(bool held);

    Signal<> m_clicked;
    bool m_usable = true;
};
