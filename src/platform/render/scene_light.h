#pragma once

#include "platform/math/color.h"
#include "platform/scene/scene_component.h"

/// A far-away light that shines along its object's forward axis. Up to four lights add up. What none of them
/// reaches still gets a dim, even light.
class SceneLight : public SceneComponent {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    /// At 1, a surface that faces a white light shows its own colour.
    float Strength() const { return m_strength; }
    void SetStrength(float strength) { m_strength = strength; }

    void DescribeFields(FieldVisitor& fields) override;

private:
    Color m_color = Color::WHITE;
    float m_strength = 1;
};
