#pragma once

#include "platform/math/color.h"
#include "platform/scene/scene_component.h"

/// A far-away light that shines along its object's forward axis. Up to four lights add up. What none of them
/// reaches still gets a dim, even light. Its shadows are simple: each caster's shape laid flat on level ground.
class SceneLight : public SceneComponent {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    /// At 1, a surface that faces a white light shows its own colour.
    float Strength() const { return m_strength; }
    void SetStrength(float strength) { m_strength = strength; }

    /// Whether the meshes that cast shadows darken the ground below them, away from this light. Only the first running
    /// light that does so casts them.
    bool CastsShadows() const { return m_castsShadows; }
    void SetCastsShadows(bool casts) { m_castsShadows = casts; }
    /// The height of the level ground that the shadows fall on.
    float ShadowHeight() const { return m_shadowHeight; }
    void SetShadowHeight(float height) { m_shadowHeight = height; }
    /// Its alpha says how dark they are.
    Color ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(Color color) { m_shadowColor = color; }

    void DescribeFields(FieldVisitor& fields) override;

private:
    Color m_color = Color::WHITE;
    float m_strength = 1;
    bool m_castsShadows = false;
    float m_shadowHeight = 0;
    Color m_shadowColor = Color::BLACK.WithAlpha(0.4f);
};
