/*
 * Turns meshes, text and flat shapes into draw calls that gather in `m_calls` until `TakeCalls`
 * moves them out. Each draw reads the pose, clip and view as they stand at that moment, so these
 * have to be set first. A mesh goes into its call by reference, while text and flat shapes are
 * built in the one `m_flat` and copied by `AddLoose` into the draw list's shared vertices and
 * indices. A `DrawText` between `BeginFlat` and `DrawFlat` would therefore replace the shape being
 * filled.
 */
#include "platform/drawing/painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/assets/material.h"
#include "platform/core/numbers.h"
#include "platform/drawing/text_layout.h"

namespace {

/// Text in the world is drawn from glyphs of one size, and larger text on a canvas from the largest.
constexpr int WORLD_PIXELS_PER_EM = 32;
constexpr int MAX_PIXELS_PER_EM = 160;
constexpr float WORLD_PIXELS_PER_UNIT = 100;

/// The overrides if they have the property, else the material's values.
const MaterialProperties& SourceOf(std::string_view property, const Look& look) {
    // Static because a reference to it is returned and has to outlive the call.
    static const MaterialProperties NONE;
    if (look.overrides && look.overrides->Has(property)) return *look.overrides;
    return Exists(look.material) ? look.material->Properties() : NONE;
}

/// Leaves `value` as it is when the property is missing or out of range.
template <class T>
void ReadStencilValue(const Look& look, std::string_view property, T& value, T max) {
    // A missing property reads as -1 and fails the check below. A number that is too large is
    // ignored, not wrapped: 300 for a mask leaves the default and does not become 44.
    const int number = SaturatingCast<int>(SourceOf(property, look).Number(property, -1));
    if (number >= 0 && number <= static_cast<int>(max)) value = static_cast<T>(number);
}

StencilState StencilOf(const Look& look) {
    constexpr std::uint8_t ALL_BITS = 255;
    constexpr std::string_view STENCIL_PREFIX = "_Stencil";
    StencilState stencil;
    // Most surfaces set none of them, which two lookups tell.
    const bool overridden = look.overrides && look.overrides->HasAnyStartingWith(STENCIL_PREFIX);
    if (!overridden && !(Exists(look.material) && look.material->Properties().HasAnyStartingWith(STENCIL_PREFIX))) {
        return stencil;
    }
    ReadStencilValue(look, "_StencilComp", stencil.test, StencilTest::Always);
    ReadStencilValue(look, "_StencilOperation", stencil.change, StencilChange::DecreaseWrapping);
    ReadStencilValue(look, "_StencilID", stencil.reference, ALL_BITS);
    ReadStencilValue(look, "_StencilReadMask", stencil.readMask, ALL_BITS);
    ReadStencilValue(look, "_StencilWriteMask", stencil.writeMask, ALL_BITS);
    return stencil;
}

ShaderSettings ShaderOf(const Look& look) {
    if (!Exists(look.material)) return {};
    ShaderSettings shader = look.material->GetShader() ? look.material->GetShader()->Settings() : ShaderSettings();
    shader.queue = look.material->Queue();
    return shader;
}

/// Flat things have soft edges, so an opaque shader blends them, and they move to the queues of what is blended.
ShaderSettings Flattened(ShaderSettings shader, bool onCanvas) {
    if (shader.blending == Blending::Opaque && shader.writesColor) {
        shader.blending = Blending::Alpha;
        // Shifts the queue instead of setting it, so a material 5 places after the opaque queue
        // lands 5 places after the transparent one.
        shader.queue = WrappingAdd(shader.queue, TRANSPARENT_QUEUE - OPAQUE_QUEUE);
    }
    shader.lit = false;
    shader.twoSided = true;
    shader.writesDepth = false;
    shader.testsDepth = shader.testsDepth && !onCanvas;
    return shader;
}

}  // namespace

void Painter::DrawMesh(const Ref<Mesh>& mesh, const Look& look) {
    if (!Exists(mesh)) return;
    DrawCall call = CallFor(look);
    const Ref<Texture> texture = SourceOf(MAIN_TEXTURE_PROPERTY, look).GetTexture(MAIN_TEXTURE_PROPERTY);
    if (Exists(texture)) call.state.texture = texture;
    // What is opaque does not blend, so an alpha from the material or the look must not reach the
    // call.
    if (call.state.shader.blending == Blending::Opaque) call.color.a = 1;
    const Ref<Mesh> standIn = mesh->StandInAt(MeshPixelsPerUnit());
    call.mesh = standIn ? standIn : mesh;
    call.pose = m_pose;
    m_calls.push_back(std::move(call));
}

void Painter::DrawText(const TextLayout& text, const TextPlacement& placement, const Look& look) {
    // The negated test turns away NaN too; the size is a divisor below.
    if (!(placement.size > 0)) return;
    const float wanted = IsCanvas() ? placement.size * m_pixelsPerUnit : WORLD_PIXELS_PER_EM;
    const int pixelsPerEm = Clamp(RoundHalfEven(wanted), 1, MAX_PIXELS_PER_EM);
    // Mesh pixels in a unit. On a canvas of 100 pixels a unit, size 0.5 wants 50 pixels an em and
    // gives 100. Size 4 wants 400, is held to 160 and gives 40, so the pose below scales by 1/40
    // and the glyphs are stretched to their full size.
    const float pixelsPerUnit = std::min<float>(wanted, MAX_PIXELS_PER_EM) / placement.size;
    const auto inPixels = [&](float units) { return std::round(units * pixelsPerUnit); };

    // The mesh is in the glyphs' own pixels.
    FlatMesh& mesh = BeginFlat();
    const auto& [area, alignment, size] = placement;
    const float height = text.Size().y * size;
    // With y pointing up, this is the block's top edge less the ascent. In an area from 0 to 100,
    // centred text 40 high has its top at 70; an ascent of 16 puts the first baseline at 54.
    float baseline = area.y + (area.height - height) * alignment.y + height - text.Ascent() * size;
    for (const TextLayout::Line& line : text.Lines()) {
        const float start = area.x + (area.width - line.width * size) * alignment.x;
        for (const TextLayout::Glyph& glyph : line.glyphs) {
            const auto [box, uv] = m_list.glyphs.Find(*glyph.typeface, glyph.character, pixelsPerEm);
            // The line's start and the glyph's offset are rounded apart, so the gaps between
            // glyphs do not change with where the line starts.
            const Vector2 pen{inPixels(start) + inPixels(glyph.x * size), inPixels(baseline)};
            mesh.AddBox({pen.x + box.x, pen.y + box.y, box.width, box.height}, uv);
        }
        baseline -= text.LineHeight() * size;
    }

    Matrix4 pose = m_pose * Matrix4::Compose({}, {}, Vector3::ONE / pixelsPerUnit);
    if (IsCanvas()) {
        // Glyphs are sharp only on whole pixels.
        Vector4& origin = pose.columns[3];
        origin = {std::round(origin.x), std::round(origin.y), origin.z, origin.w};
    }
    AddLoose(pose, look, true);
}

FlatMesh& Painter::BeginFlat() {
    // The size on the screen comes from the current pose, so `SetPose` has to come before this.
    m_flat.Begin(PixelsPerUnit());
    return m_flat;
}

std::optional<Vector2> Painter::OnScreen(const Vector4& point) const {
    const Vector4 clip = m_view->toClip * point;
    if (!(clip.w > 0)) return std::nullopt;
    // Dividing by w gives -1 to 1 across the screen, so half its size makes pixels from the
    // centre: 0.5 on a screen 800 wide is 200.
    return Scaled(Vector2{clip.x, clip.y} / clip.w, m_view->screenSize / 2);
}

// How far a step along the object's x or y axis moves on the screen from its origin, whichever is further.
float Painter::PixelsPerUnit() const {
    if (IsCanvas()) return m_pixelsPerUnit;
    if (!m_view) return WORLD_PIXELS_PER_UNIT;
    const Vector4& origin = m_pose.columns[3];
    const std::optional<Vector2> center = OnScreen(origin), right = OnScreen(origin + m_pose.columns[0]),
                                 up = OnScreen(origin + m_pose.columns[1]);
    if (!center || !right || !up) return WORLD_PIXELS_PER_UNIT;
    const float pixels = std::max((*right - *center).Length(), (*up - *center).Length());
    // An object scaled to nothing gives 0, which is no usable size for building a flat mesh.
    return pixels > 0 && std::isfinite(pixels) ? pixels : WORLD_PIXELS_PER_UNIT;
}

// A unit along the pose's longest axis, seen square on from the viewer at the object's origin.
float Painter::MeshPixelsPerUnit() const {
    constexpr float UNKNOWN = std::numeric_limits<float>::infinity();
    const float longest = std::max(
        {m_pose.columns[0].XYZ().Length(), m_pose.columns[1].XYZ().Length(), m_pose.columns[2].XYZ().Length()});
    if (IsCanvas()) return longest;
    if (!m_view) return UNKNOWN;
    const Vector4& origin = m_pose.columns[3];
    const auto along = [&](Vector3 axis) {
        // Steps along the viewer's own right and up, not the mesh's axes, so turning the mesh does
        // not change the result. A mesh scaled by (1, 3, 2) is measured with steps of 3.
        const Vector3 step = m_viewRotation * axis * longest;
        return OnScreen(origin + Vector4{step.x, step.y, step.z, 0});
    };
    const std::optional<Vector2> center = OnScreen(origin), right = along(Vector3::RIGHT), up = along(Vector3::UP);
    if (!center || !right || !up) return UNKNOWN;
    const float pixels = std::max((*right - *center).Length(), (*up - *center).Length());
    // Zero is kept here, unlike in `PixelsPerUnit`; only a result that is not finite counts as
    // unknown.
    return std::isfinite(pixels) ? pixels : UNKNOWN;
}

void Painter::DrawFlat(const Look& look) {
    AddLoose(m_pose, look, false);
}

DrawCall Painter::CallFor(const Look& look) const {
    DrawCall call;
    call.state = {ShaderOf(look), StencilOf(look), m_clip, nullptr};
    call.color = SourceOf(MAIN_COLOR_PROPERTY, look).GetColor(MAIN_COLOR_PROPERTY) * look.color;
    call.order = look.order;
    if (look.bakedLight) {
        call.state.shader.lit = false;
        // The baked light goes into the colour while the lit flag is off, so light is not counted
        // twice. Its alpha is replaced by 1 to leave the call's opacity alone.
        call.color = call.color * look.bakedLight->WithAlpha(1);
    }
    call.place = m_pose.columns[3].XYZ();
    return call;
}

void Painter::AddLoose(const Matrix4& pose, const Look& look, bool isText) {
    DrawCall call = CallFor(look);
    // An invisible shape is still drawn if it changes the stencil, as a mask does for what comes
    // after it.
    if (m_flat.Indices().empty() || (call.color.a <= 0 && call.state.stencil.change == StencilChange::Keep)) return;
    call.state.shader = Flattened(call.state.shader, IsCanvas());
    if (Exists(m_flat.GetTexture())) call.state.texture = m_flat.GetTexture();
    // The colour moves into the vertices, and the call is left white so that it is not applied a
    // second time.
    const Color color = std::exchange(call.color, Color::WHITE);
    // Text keeps its uv even without a texture on the call, because they say where its glyphs are.
    const bool isPlain = !isText && !call.state.texture;

    const auto firstVertex = static_cast<std::uint32_t>(m_list.looseVertices.size());
    for (const FlatVertex& vertex : m_flat.Vertices()) {
        const Vector3 position = pose.ApplyToPoint({vertex.position.x, vertex.position.y, 0});
        m_list.looseVertices.push_back({position, isPlain ? Vector2::ZERO : vertex.uv, vertex.color * color});
    }
    call.firstIndex = m_list.looseIndices.size();
    call.indexCount = m_flat.Indices().size();
    for (const std::uint32_t index : m_flat.Indices()) {
        // The flat mesh counts its vertices from 0, but the list is shared: with 100 vertices
        // already there, index 3 becomes 103.
        m_list.looseIndices.push_back(firstVertex + index);
    }
    m_calls.push_back(std::move(call));
}
