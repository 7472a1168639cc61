#pragma once

#include "platform/ui/ui_graphic.h"

/// Fills its rectangle with a sprite, whose borders do not stretch, or without one with its colour alone.
class UiImage : public UiGraphic {
public:
    const Ref<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(Ref<Sprite> sprite) { m_sprite = std::move(sprite); }

    /// Rounds the corners of an image without a sprite, by at most half its shorter side.
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void FillMesh(FlatMesh& mesh) override;

private:
    Ref<Sprite> m_sprite;
    float m_radius = 0;
};
