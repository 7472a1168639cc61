#pragma once

#include "platform/assets/asset.h"
#include "platform/assets/media.h"
#include "platform/math/rect.h"

/// A picture. It never changes, so a renderer may keep a copy under its id for as long as it exists.
class Texture : public Asset {
public:
    Texture(std::string name, Pixels pixels)
        : Asset(std::move(name)), m_pixels(pixels.rgba.size(), std::move(pixels)) {}

    const Pixels& GetPixels() const { return m_pixels.Get(); }
    int Width() const { return GetPixels().width; }
    int Height() const { return GetPixels().height; }

private:
    void Dismantle() override { m_pixels.Clear(); }

    AssetPayload<Pixels> m_pixels;
};

/// How a sprite is cut from its texture.
struct SpriteCut {
    Rect rect;                     ///< In pixels from the texture's top left.
    Vector2 pivot = {0.5f, 0.5f};  ///< (0, 0) is the sprite's bottom left and (1, 1) its top right.
    Vector4 border;                ///< Left, top, right and bottom: the pixels that do not stretch in a widget.
    float pixelsPerUnit = 100;     ///< In the world; above 0.
};

/// A named part of a texture.
class Sprite : public Asset {
public:
    Sprite(std::string name, Ref<Texture> texture, SpriteCut cut)
        : Asset(std::move(name)), m_texture(std::move(texture)), m_cut(cut) {}

    /// Null once the sprite is unloaded.
    const Ref<Texture>& GetTexture() const { return m_texture; }
    const SpriteCut& Cut() const { return m_cut; }

private:
    void Dismantle() override { m_texture.reset(); }

    Ref<Texture> m_texture;
    SpriteCut m_cut;
};
