/*
 * Draws an overlay with a rectangular hole and decides which touches it keeps. The two jobs have
 * separate targets: the focus target shapes the mesh in FillMesh, while the raycast target and
 * type steer TakesTouch, so a hole alone lets no touch through.
 */
#include "presentation/ui/guide_mask.h"

#include <array>

#include "platform/core/log_sink.h"
#include "platform/render/flat_mesh.h"
#include "platform/render/scene_camera.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scenes.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect.h"

namespace {

const ComponentRegistration<GuideMask> registration;

constexpr const char* RAYCAST_TYPE_NAMES[] = {"All", "InOfTarget", "OutOfTarget", "NonClick"};

}  // namespace

void GuideMask::SetFocusTarget(Ref<UiRect> target) {
    m_focusTarget = std::move(target);
    Refresh();
}

void GuideMask::SetRaycastTarget(Ref<UiRect> target, ERaycastType type) {
    m_raycastType = type;
    if ((type == ERaycastType::InOfTarget || type == ERaycastType::OutOfTarget) && !Exists(target)) {
        // The name is looked up by the enum's number, so the table must keep the order of
        // ERaycastType.
        LogSink::Error(std::string("选择") + RAYCAST_TYPE_NAMES[static_cast<int>(type)] + "时root不能为空");
        m_raycastType = ERaycastType::NonClick;
    }
    m_raycastTarget = std::move(target);
}

// True means that the mask keeps the touch from what lies below. If the target disappears after it
// was set, InOfTarget keeps every touch and OutOfTarget keeps none.
bool GuideMask::TakesTouch(Vector2 screenPoint) {
    switch (m_raycastType) {
        case ERaycastType::InOfTarget: return !Exists(m_raycastTarget) || !m_raycastTarget->Covers(screenPoint);
        case ERaycastType::OutOfTarget: return Exists(m_raycastTarget) && m_raycastTarget->Covers(screenPoint);
        case ERaycastType::NonClick: return true;
        case ERaycastType::All: break;
    }
    return false;
}

void GuideMask::DescribeFields(FieldVisitor& fields) {
    UiGraphic::DescribeFields(fields);
    fields.Field("focusTarget", m_focusTarget);
    fields.Field("raycastTarget", m_raycastTarget);
    fields.Field("raycastType", m_raycastType, {"All", "InOfTarget", "OutOfTarget", "NonClick"});
}

void GuideMask::OnCreate() {
    const Ref<SceneObject> camera = Scenes::FindObject("UI Camera");
    m_uiCamera = camera ? camera->FindComponent<SceneCamera>() : nullptr;
}

void GuideMask::FillMesh(FlatMesh& mesh) {
    // Without a camera of its own or a canvas above, the focus target's place cannot be converted,
    // and the mask is drawn as one full rectangle, just as it is without a focus target.
    const bool canConvert = Exists(m_uiCamera) || Owner().FindComponentAbove<UiCanvas>();
    if (Exists(m_focusTarget) && canConvert) return FillAround(mesh, *m_focusTarget);
    const Rect area = GetRect().Area();
    const Vector2 min = area.Min(), max = area.Max();
    mesh.AddVertex({min, {0, 1}});
    mesh.AddVertex({max, {1, 0}});
    mesh.AddVertex({{max.x, min.y}, {1, 1}});
    mesh.AddVertex({{min.x, max.y}, {0, 0}});
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(0, 3, 1);
}

void GuideMask::FillAround(FlatMesh& mesh, const UiRect& target) {
    const UiRect& rect = GetRect();
    const SceneCamera* camera = m_uiCamera.get();
    const Vector2 screen = target.LocalToScreen({}, camera);
    // The target's origin goes through screen space into this rectangle's space, and the offset to
    // the middle of its area is added there unconverted, as is its size. Both rectangles are
    // therefore taken to have the same scale and no rotation between them. An origin landing at
    // (100, 50), with a centred area of 80 by 40, gives a hole from 60 to 140 across and from 30
    // to 70 up.
    const Vector2 center = rect.ScreenToLocal(screen, camera) + target.Area().Center();
    const Vector2 half = target.Area().Size() / 2;
    const Rect area = rect.Area();
    const float left = area.x, right = area.Max().x, top = area.Max().y, bottom = area.y;
    const float holeTop = center.y + half.y, holeBottom = center.y - half.y;
    const float holeLeft = center.x - half.x, holeRight = center.x + half.x;

    // Each vertex reads the top row of the texture, as the shape has always done; it is drawn in plain colour.
    const std::array<FlatVertex, 12> corners = {{
        {{left, top}, {0, 0}},
        {{right, top}, {1, 0}},
        {{left, holeTop}, {0, 0}},
        {{right, holeTop}, {1, 0}},
        {{holeLeft, holeTop}, {0, 0}},
        {{holeRight, holeTop}, {1, 0}},
        {{holeLeft, holeBottom}, {0, 0}},
        {{holeRight, holeBottom}, {1, 0}},
        {{left, holeBottom}, {0, 0}},
        {{right, holeBottom}, {1, 0}},
        {{left, bottom}, {0, 0}},
        {{right, bottom}, {1, 0}},
    }};
    for (const FlatVertex& corner : corners) {
        mesh.AddVertex(corner);
    }
    // Each pair of triangles fills one band: above the hole, left of it, right of it and below it.
    // No triangle joins corners 4, 5, 6 and 7 to each other, which leaves the hole open. The
    // numbers depend on the order of the corners above.
    constexpr int TRIANGLES[][3] = {{0, 1, 2}, {2, 1, 3}, {2, 4, 8},  {8, 4, 6},
                                    {5, 3, 7}, {7, 3, 9}, {8, 9, 10}, {10, 9, 11}};
    for (const auto& [a, b, c] : TRIANGLES) {
        mesh.AddTriangle(a, b, c);
    }
}
