#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/assets/plain_assets.h"
#include "platform/assets/shader.h"
#include "platform/assets/texture.h"
#include "platform/drawing/glyph_atlas.h"
#include "platform/drawing/shadow_outlines.h"
#include "platform/math/color.h"
#include "platform/math/matrix4.h"

/// Numbered as in materials. The reference is on the left of each comparison.
enum class StencilTest { Off, Never, Less, Equal, LessOrEqual, Greater, NotEqual, GreaterOrEqual, Always };
enum class StencilChange { Keep, Zero, Replace, Increase, Decrease, Invert, IncreaseWrapping, DecreaseWrapping };

struct StencilState {
    StencilTest test = StencilTest::Always;
    StencilChange change = StencilChange::Keep;  ///< Where a pixel is drawn.
    std::uint8_t reference = 0;
    std::uint8_t readMask = 255;
    std::uint8_t writeMask = 255;

    bool operator==(const StencilState& other) const = default;
};

/// All that two draws must share to be made as one.
struct DrawState {
    ShaderSettings shader;
    StencilState stencil;
    std::optional<Rect> clip;  ///< In screen points.
    Ref<Texture> texture;      ///< Without one, a mesh is plain and loose triangles use the glyph atlas.

    bool operator==(const DrawState& other) const = default;
};

struct LooseVertex {
    Vector3 position;  ///< In its pass's space.
    Vector2 uv;
    Color color;
};

/// A mesh or, without one, a stretch of the list's loose triangles.
struct DrawCall {
    DrawState state;
    Ref<Mesh> mesh;
    Matrix4 pose;
    Color color = Color::WHITE;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
    int order = 0;
    Vector3 place;  ///< Its object's origin, by which it is sorted.
};

struct PassLight {
    Vector3 towardsLight;
    Color color;
};

struct PassFog {
    Color color = Color::TRANSPARENT;
    Vector4 gradient;  ///< Its dot product with a point runs from 0 where the fog begins to 1 where it is thickest.
};

/// What one camera or canvas draws. It starts with an empty depth and stencil buffer.
struct DrawPass {
    static constexpr std::size_t MAX_LIGHTS = 4;

    Matrix4 toClip;
    std::vector<PassLight> lights;
    PassFog fog;
    std::vector<DrawCall> calls;
};

/// One frame's picture, as a backend is to draw it. Used again for each frame, so that the glyphs and the outlines of
/// the shadows are kept.
struct DrawList {
    Color background;
    std::vector<DrawPass> passes;
    std::vector<LooseVertex> looseVertices;
    std::vector<std::uint32_t> looseIndices;
    GlyphAtlas glyphs;
    ShadowOutlines shadows;

    /// Lets go of the frame's assets.
    void Clear() {
        passes.clear();
        looseVertices.clear();
        looseIndices.clear();
    }
};
