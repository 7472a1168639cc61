#pragma once

#include <vector>

#include "platform/math/ray.h"
#include "platform/render/viewport.h"
#include "platform/ui/ui_element.h"

/// The root of a user interface. Its rectangle covers the viewport, scaled so that the size it was designed for just
/// fits. All below it is drawn over the world in tree order, models included, and takes touches in the reverse order.
class UiCanvas : public UiElement {
public:
    /// From the lowest order up.
    static std::vector<Ref<UiCanvas>> Running();

    /// Higher orders lie on top.
    int Order() const { return m_order; }
    void SetOrder(int order) { m_order = order; }

    Vector2 DesignSize() const { return m_designSize; }
    void SetDesignSize(Vector2 size);

    float PixelsPerUnit() const;

    Vector2 PointToScreen(Vector3 worldPoint) const;
    Ray RayThrough(Vector2 screenPoint) const;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void FitToViewport();

    Vector2 m_designSize = {Viewport::DEFAULT_WIDTH, Viewport::DEFAULT_HEIGHT};
    int m_order = 0;
};
