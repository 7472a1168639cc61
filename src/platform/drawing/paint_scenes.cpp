#include "platform/drawing/paint_scenes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/assets/material.h"
#include "platform/drawing/painter.h"
#include "platform/frame/frame_loop.h"
#include "platform/math/convex_hull.h"
#include "platform/render/displays.h"
#include "platform/render/renderable.h"
#include "platform/render/scene_camera.h"
#include "platform/render/scene_light.h"
#include "platform/scene/scenes.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_clip.h"
#include "platform/ui/ui_graphic.h"

namespace {

/// How far a model may reach in front of and behind its canvas, in canvas units.
constexpr float CANVAS_DEPTH = 5000;
/// Models on a canvas are lit from the viewer's upper left.
constexpr PassLight CANVAS_LIGHT{{-0.36f, 0.48f, -0.8f}, Color::WHITE};
constexpr float MIN_FOG_LENGTH = 0.001f;
/// Shadows lie this far above their ground, so that it does not hide them, and not at all from a light this low.
constexpr float SHADOW_LIFT = 0.01f;
constexpr float MIN_SHADOW_SLOPE = 0.05f;
/// After what is opaque, which they fall on, and before what is blended.
constexpr int SHADOW_QUEUE = OPAQUE_QUEUE + 500;
/// A pixel that one shadow has darkened marks the stencil, so that overlapping shadows are no darker.
constexpr float STENCIL_GREATER = 5, STENCIL_REPLACE = 2, SHADOW_MARK = 1;

bool IsCanvas(const SceneObject& object) {
    return std::ranges::any_of(object.Components(),
                               [](const auto& part) { return dynamic_cast<UiCanvas*>(part.get()); });
}

/// Calls `visit` for those of the object's components that are a running `T`. They may be game code, which may change
/// the list.
template <class T, class Visit>
void ForEachRunning(const SceneObject& object, Visit visit) {
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        // Only a component of the type is held for its call: most are not, and holding one costs two atomic steps.
        auto* const match = dynamic_cast<T*>(object.Components()[i].get());
        if (!match) continue;
        const Ref<T> component(object.Components()[i], match);
        if (component->IsRunning() && !FrameLoop::Guard([&] { visit(*component); })) {
            component->SetEnabled(false);
        }
    }
}

Matrix4 LocalPose(const Transform& node) {
    return Matrix4::Compose(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
}

/// Calls `visit` with each active child that is no canvas, and its pose.
template <class Visit>
void ForEachChild(const SceneObject& object, const Matrix4& pose, Visit visit) {
    for (int i = 0; i < object.GetTransform().ChildCount(); ++i) {
        const Ref<Transform> child = object.GetTransform().Child(i);
        if (child->Owner().IsActive() && !IsCanvas(child->Owner())) visit(child->Owner(), pose * LocalPose(*child));
    }
}

/// Lays every point along `towardsLight` onto the level ground at `height`.
Matrix4 Flattening(Vector3 towardsLight, float height) {
    const float x = towardsLight.x / towardsLight.y, z = towardsLight.z / towardsLight.y;
    Matrix4 flatten;
    flatten.columns[1] = {-x, 0, -z, 0};
    flatten.columns[3] = {x * height, height, z * height, 1};
    return flatten;
}

Ref<Material> ShadowMaterial() {
    ShaderSettings settings{.lit = false, .blending = Blending::Alpha, .twoSided = true, .writesDepth = false};
    settings.queue = SHADOW_QUEUE;
    const Ref<Material> material = Make<Material>("Shadow", Make<Shader>("Shadow", settings));
    material->Properties().SetNumber("_StencilComp", STENCIL_GREATER);
    material->Properties().SetNumber("_StencilOperation", STENCIL_REPLACE);
    material->Properties().SetNumber("_StencilID", SHADOW_MARK);
    return material;
}

/// Takes the x-y plane of a flat to the level ground at `height`, x to x and y to z.
Matrix4 GroundPlane(float height) {
    Matrix4 ground;
    ground.columns[1] = {0, 0, 1, 0};
    ground.columns[2] = {0, 1, 0, 0};
    ground.columns[3] = {0, height, 0, 1};
    return ground;
}

/// Lays a pass's loose triangles out in the order of its calls, and joins neighbours that differ in nothing but
/// which of them they draw. They are the last of the list's when the pass has been painted.
std::vector<DrawCall> Batched(std::vector<DrawCall> calls, std::vector<std::uint32_t>& looseIndices) {
    std::size_t start = looseIndices.size();
    for (const DrawCall& call : calls) {
        if (!call.mesh) start = std::min(start, call.firstIndex);
    }
    std::vector<std::uint32_t> laidOut;
    laidOut.reserve(looseIndices.size() - start);
    std::vector<DrawCall> batches;
    for (DrawCall& call : calls) {
        if (!call.mesh) {
            const auto first = looseIndices.begin() + static_cast<std::ptrdiff_t>(call.firstIndex);
            call.firstIndex = start + laidOut.size();
            laidOut.insert(laidOut.end(), first, first + static_cast<std::ptrdiff_t>(call.indexCount));
        }
        DrawCall* last = batches.empty() || batches.back().mesh || call.mesh ? nullptr : &batches.back();
        if (last && last->firstIndex + last->indexCount == call.firstIndex && last->state == call.state) {
            last->indexCount += call.indexCount;
        } else {
            batches.push_back(std::move(call));
        }
    }
    std::ranges::copy(laidOut, looseIndices.begin() + static_cast<std::ptrdiff_t>(start));
    return batches;
}

class CameraPass {
public:
    CameraPass(const SceneCamera& camera, DrawList& list) : m_camera(camera), m_list(list), m_painter(list) {
        m_painter.SetViewRotation(camera.GetTransform().GetRotation());
        m_painter.SetView(camera.WorldToClip(), Viewport::Size());
    }

    DrawPass Paint() {
        for (const Ref<SceneObject>& root : Scenes::Roots()) {
            if (root->IsActive() && !IsCanvas(*root)) PaintTree(*root, LocalPose(root->GetTransform()));
        }
        PaintShadows();
        ForEachRunning<CameraFog>(m_camera.Owner(), [this](const CameraFog& fog) { SetFog(fog); });
        m_pass.toClip = m_camera.WorldToClip();
        m_pass.calls = Batched(Sorted(m_painter.TakeCalls()), m_list.looseIndices);
        return std::move(m_pass);
    }

private:
    void PaintTree(const SceneObject& object, const Matrix4& pose) {
        ForEachRunning<SceneLight>(object, [this](const SceneLight& light) { AddLight(light); });
        if (object.IsInLayers(m_camera.Layers())) {
            m_painter.SetPose(pose);
            ForEachRunning<Renderable>(object, [&](Renderable& renderable) {
                renderable.Draw(m_painter);
                AddCaster(renderable, pose);
            });
        }
        ForEachChild(object, pose, [this](const SceneObject& child, const Matrix4& at) { PaintTree(child, at); });
    }

    void AddCaster(const Renderable& renderable, const Matrix4& pose) {
        const auto* display = dynamic_cast<const MeshDisplay*>(&renderable);
        if (display && display->CastsShadow() && Exists(display->GetMesh()))
            m_casters.push_back({display->GetMesh(), pose});
    }

    /// The shadow of a convex solid is the hull of its corners laid flat: one polygon in place of its triangles, which
    /// would each cover a part of it and, but for the stencil, darken it twice over. All the polygons lie on the same
    /// ground with the same look, and make one flat mesh: their calls would be joined into one anyway.
    void PaintShadows() {
        if (!m_shadowLight || m_casters.empty() || m_shadowLight->towardsLight.y < MIN_SHADOW_SLOPE) return;
        const float height = m_shadowLight->height + SHADOW_LIFT;
        const Matrix4 flatten = Flattening(m_shadowLight->towardsLight, height);
        const Ref<Material> material = ShadowMaterial();
        const Look look{material.get(), nullptr, m_shadowLight->color, 0, std::nullopt};
        m_painter.SetPose(GroundPlane(height));
        FlatMesh& outlines = m_painter.BeginFlat();
        for (const auto& [mesh, pose] : m_casters) {
            if (Top(*mesh, pose) <= height) continue;
            const Matrix4 toGround = flatten * pose;
            if (mesh->GetGeometry().convex) {
                AddPolygon(outlines, ConvexHull(OutlineCorners(mesh, pose, toGround)));
                continue;
            }
            m_painter.SetPose(toGround);
            m_painter.DrawMesh(mesh, look);
        }
        m_painter.SetPose(GroundPlane(height));
        m_painter.DrawFlat(look);
    }

    /// A fan of triangles; nothing for fewer than three corners.
    static void AddPolygon(FlatMesh& mesh, const std::vector<Vector2>& corners) {
        if (corners.size() < 3) return;
        const int first = mesh.AddVertex({corners[0], {}});
        for (std::size_t corner = 1; corner < corners.size(); ++corner) {
            const int index = mesh.AddVertex({corners[corner], {}});
            if (index >= first + 2) mesh.AddTriangle(first, index - 1, index);
        }
    }

    /// On the ground, the corners of a convex mesh's outline seen from the light, and perhaps a few more inside it.
    std::vector<Vector2> OutlineCorners(const Ref<Mesh>& mesh, const Matrix4& pose, const Matrix4& toGround) {
        // A normal n turns with the pose to x (y × z) + ..., whose product with the light's direction is n's with this.
        const Vector3 x = pose.columns[0].XYZ(), y = pose.columns[1].XYZ(), z = pose.columns[2].XYZ();
        const Vector3 light = m_shadowLight->towardsLight;
        const Vector3 lightInMesh{Dot(light, Cross(y, z)), Dot(light, Cross(z, x)), Dot(light, Cross(x, y))};
        const std::vector<std::uint32_t>& outline =
            m_list.shadows.Outline(mesh, lightInMesh, [&] { return OutlineVertices(*mesh, lightInMesh); });
        const std::vector<Vertex>& vertices = mesh->GetGeometry().vertices;
        std::vector<Vector2> corners;
        corners.reserve(outline.size());
        for (const std::uint32_t vertex : outline) {
            const Vector3 corner = toGround.ApplyToPoint(vertices[vertex].position);
            corners.push_back({corner.x, corner.z});
        }
        return corners;
    }

    /// The ends of the edges between the triangles that face the light and those that do not, each once, though it
    /// ends two edges of the outline. All the vertices when there are fewer than three, as when the pose flattens it.
    std::vector<std::uint32_t> OutlineVertices(const Mesh& mesh, Vector3 lightInMesh) {
        m_facesLight.clear();
        for (const Vector3 normal : mesh.FaceNormals())
            m_facesLight.push_back(Dot(normal, lightInMesh) > 0);

        const std::size_t vertexCount = mesh.GetGeometry().vertices.size();
        m_added.assign(vertexCount, false);
        std::vector<std::uint32_t> outline;
        const auto add = [&](std::uint32_t vertex) {
            if (m_added[vertex]) return;
            m_added[vertex] = true;
            outline.push_back(vertex);
        };
        for (const MeshEdge& edge : mesh.Edges()) {
            if (edge.right >= 0 && m_facesLight[edge.left] == m_facesLight[edge.right]) continue;
            add(edge.from);
            add(edge.to);
        }
        if (outline.size() < 3) {
            outline.resize(vertexCount);
            std::iota(outline.begin(), outline.end(), 0);
        }
        return outline;
    }

    /// The height of the mesh's highest point: what does not rise above the shadows, as the ground and what lies flat
    /// on it or under it, casts none.
    static float Top(const Mesh& mesh, const Matrix4& pose) {
        const Vector3 low = mesh.Lowest(), high = mesh.Highest();
        const auto rise = [&pose](int axis, float from, float to) {
            const float slope = pose.columns[axis].y;
            return std::max(slope * from, slope * to);
        };
        return pose.columns[3].y + rise(0, low.x, high.x) + rise(1, low.y, high.y) + rise(2, low.z, high.z);
    }

    void AddLight(const SceneLight& light) {
        if (!m_shadowLight && light.CastsShadows()) {
            m_shadowLight = {-light.GetTransform().Forward(), light.ShadowHeight(), light.ShadowColor()};
        }
        if (m_pass.lights.size() == DrawPass::MAX_LIGHTS) return;
        const float strength = light.Strength();
        m_pass.lights.push_back(
            {-light.GetTransform().Forward(), light.GetColor() * Color{strength, strength, strength}});
    }

    void SetFog(const CameraFog& fog) {
        const Transform& eye = m_camera.GetTransform();
        const auto [begin, end] = fog.Range();
        const Vector3 slope = eye.Forward() / std::max(end - begin, MIN_FOG_LENGTH);
        m_pass.fog = {fog.GetColor(), {slope.x, slope.y, slope.z, -Dot(slope, eye.Position() + eye.Forward() * begin)}};
    }

    /// By queue and order. Then what is blended goes from far to near, and the rest from near to far, which spares
    /// the hidden pixels.
    std::vector<DrawCall> Sorted(std::vector<DrawCall> calls) const {
        const Vector3 forward = m_camera.GetTransform().Forward();
        std::vector<std::tuple<int, int, bool, float, std::size_t>> keys;
        keys.reserve(calls.size());
        for (const DrawCall& call : calls) {
            const bool blended = call.state.shader.blending != Blending::Opaque;
            const float depth = Dot(call.place, blended ? -forward : forward);
            keys.emplace_back(call.state.shader.queue, call.order, blended, std::isnan(depth) ? 0 : depth, keys.size());
        }
        std::ranges::sort(keys);

        std::vector<DrawCall> sorted;
        sorted.reserve(calls.size());
        for (const auto& key : keys) {
            sorted.push_back(std::move(calls[std::get<std::size_t>(key)]));
        }
        return sorted;
    }

    struct ShadowCaster {
        Ref<Mesh> mesh;
        Matrix4 pose;
    };

    struct ShadowLight {
        Vector3 towardsLight;
        float height = 0;
        Color color;
    };

    const SceneCamera& m_camera;
    DrawList& m_list;
    Painter m_painter;
    DrawPass m_pass;
    std::vector<ShadowCaster> m_casters;
    std::vector<char> m_facesLight;  ///< Of each triangle of the caster at hand.
    std::vector<char> m_added;       ///< Of each vertex of the caster at hand, whether it is in the outline.
    std::optional<ShadowLight> m_shadowLight;
};

class CanvasPass {
public:
    CanvasPass(const UiCanvas& canvas, DrawList& list)
        : m_canvas(canvas), m_list(list), m_painter(list, canvas.PixelsPerUnit()) {}

    DrawPass Paint() {
        const Vector3 center{Viewport::Size().x / 2, Viewport::Size().y / 2, 0};
        PaintTree(m_canvas.Owner(), Matrix4::Compose(center, {}, Vector3::ONE * m_canvas.PixelsPerUnit()), {});

        // What only marks the stencil goes first, wherever it is in the tree.
        std::vector<DrawCall> calls = m_painter.TakeCalls();
        std::ranges::stable_partition(calls, [](const DrawCall& call) { return !call.state.shader.writesColor; });

        const float depth = CANVAS_DEPTH * m_canvas.PixelsPerUnit();
        const Matrix4 toClip = Matrix4::Orthographic(center.y, Viewport::Aspect(), -depth, depth) *
                               Matrix4::Compose(-center, {}, Vector3::ONE);
        return {toClip, {CANVAS_LIGHT}, {}, Batched(std::move(calls), m_list.looseIndices)};
    }

private:
    void PaintTree(const SceneObject& object, const Matrix4& pose, std::optional<Rect> clip) {
        m_painter.SetPose(pose);
        m_painter.SetClip(clip);
        ForEachRunning<UiGraphic>(object, [this](UiGraphic& graphic) { graphic.Draw(m_painter); });
        ForEachRunning<Renderable>(object, [this](Renderable& renderable) { renderable.Draw(m_painter); });
        ForEachRunning<UiClip>(object, [&](const UiClip& inner) { clip = Narrowed(clip, inner.ScreenBox()); });
        ForEachChild(object, pose, [&](const SceneObject& child, const Matrix4& at) { PaintTree(child, at, clip); });
    }

    static Rect Narrowed(std::optional<Rect> clip, Rect box) {
        const Rect outer = clip.value_or(Rect::FromCorners({}, Viewport::Size()));
        const auto inside = [&](Vector2 point) {
            return Vector2{Clamp(point.x, outer.x, outer.Max().x), Clamp(point.y, outer.y, outer.Max().y)};
        };
        return Rect::FromCorners(inside(box.Min()), inside(box.Max()));
    }

    const UiCanvas& m_canvas;
    DrawList& m_list;
    Painter m_painter;
};

void PaintPasses(DrawList& list) {
    list.Clear();
    const std::vector<Ref<SceneCamera>> cameras = SceneCamera::Running();
    list.background = cameras.empty() ? Color::BLACK : cameras.front()->Background();
    for (const Ref<SceneCamera>& camera : cameras) {
        list.passes.push_back(CameraPass(*camera, list).Paint());
    }
    for (const Ref<UiCanvas>& canvas : UiCanvas::Running()) {
        list.passes.push_back(CanvasPass(*canvas, list).Paint());
    }
    std::erase_if(list.passes, [](const DrawPass& pass) { return pass.calls.empty(); });
}

}  // namespace

void PaintScenes(DrawList& list) {
    PaintPasses(list);
    if (list.glyphs.IsFull()) {
        list.glyphs.Clear();
        PaintPasses(list);
    }
    list.shadows.Sweep();
}
