#pragma once

#include "platform/assets/material.h"
#include "platform/ui/ui_element.h"

class FlatMesh;
class Painter;
struct Look;

/// The base of what a canvas draws and what takes touches. A subclass says what it looks like in `FillMesh`.
class UiGraphic : public UiElement {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    /// A further factor of the colour, by which a control shows its state.
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }

    /// Gives a colour, the blending and the stencil values. Null for the plain look.
    const Ref<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(Ref<Material> material) { m_material = std::move(material); }

    /// Whether touches stop here, however transparent it is, or reach what lies behind.
    bool IsTouchable() const { return m_touchable; }
    void SetTouchable(bool touchable) { m_touchable = touchable; }

    /// Asked for a touch inside the rectangle of a touchable graphic. False lets it through.
    virtual bool TakesTouch([[maybe_unused]] Vector2 screenPoint) { return true; }

    /// Never called in a headless run.
    virtual void Draw(Painter& painter);

    void DescribeFields(FieldVisitor& fields) override;

protected:
    /// Adds its shape, in its rectangle's space, to an empty mesh, for every frame that is drawn. The vertices' colours
    /// are multiplied by the graphic's. Unless overridden, the whole rectangle.
    virtual void FillMesh(FlatMesh& mesh);

    Look GetLook() const;

private:
    Color m_color = Color::WHITE;
    Color m_tint = Color::WHITE;
    Ref<Material> m_material;
    bool m_touchable = true;
};
