#pragma once

#include "platform/drawing/draw_list.h"
#include "platform/render/flat_mesh.h"

class Material;
class TextLayout;
struct MaterialProperties;

/// How a component wants to be drawn.
struct Look {
    const Material* material = nullptr;
    const MaterialProperties* overrides = nullptr;
    Color color = Color::WHITE;  ///< A factor of the material's.
    int order = 0;
    std::optional<Color> bakedLight = std::nullopt;  ///< In place of the pass's lights.
};

struct TextPlacement {
    Rect area;
    Vector2 alignment;  ///< (0, 0) is the area's bottom left and (1, 1) its top right.
    float size = 1;     ///< Units an em.
};

/// Turns what components draw, each in its own space, into the calls of one pass.
class Painter {
public:
    /// For the world.
    explicit Painter(DrawList& list) : m_list(list) {}
    /// For a canvas, whose pass's space is screen points.
    Painter(DrawList& list, float pixelsPerUnit) : m_list(list), m_pixelsPerUnit(pixelsPerUnit) {}

    /// From the space of the object that draws next to the pass's.
    void SetPose(const Matrix4& pose) { m_pose = pose; }
    const Matrix4& Pose() const { return m_pose; }
    /// How the viewer is turned in the pass's space, for what faces it.
    void SetViewRotation(Rotation rotation) { m_viewRotation = rotation; }
    Rotation ViewRotation() const { return m_viewRotation; }
    void SetClip(std::optional<Rect> clip) { m_clip = clip; }
    /// For the world: how the pass's space meets the screen, so that what is flat is made for its size there.
    void SetView(const Matrix4& toClip, Vector2 screenSize) { m_view = {toClip, screenSize}; }

    void DrawMesh(const Ref<Mesh>& mesh, const Look& look);
    void DrawText(const TextLayout& text, const TextPlacement& placement, const Look& look);

    /// An empty mesh to fill, which `DrawFlat` then draws: unlit, blended and on a canvas whatever its depth.
    FlatMesh& BeginFlat();
    void DrawFlat(const Look& look);

    std::vector<DrawCall> TakeCalls() { return std::move(m_calls); }

private:
    DrawCall CallFor(const Look& look) const;
    void AddLoose(const Matrix4& pose, const Look& look, bool isText);
    bool IsCanvas() const { return m_pixelsPerUnit > 0; }
    /// Of the object that draws next, on the screen.
    float PixelsPerUnit() const;
    /// At most, of the mesh that draws next, on the screen; infinite where the painter cannot tell.
    float MeshPixelsPerUnit() const;
    /// Where a point of the pass's space is on the screen, in pixels from its centre; none behind the viewer. Only
    /// with a view.
    std::optional<Vector2> OnScreen(const Vector4& point) const;

    DrawList& m_list;
    float m_pixelsPerUnit = 0;
    Matrix4 m_pose;
    Rotation m_viewRotation;
    std::optional<Rect> m_clip;
    struct View {
        Matrix4 toClip;
        Vector2 screenSize;
    };
    std::optional<View> m_view;
    FlatMesh m_flat;
    std::vector<DrawCall> m_calls;
};
