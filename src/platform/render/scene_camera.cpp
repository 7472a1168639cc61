/*
 * Turns a camera's settings and its object's pose into a projection, screen points and rays. All
 * three build on HalfHeight, which folds the view angle or height and the narrow-viewport rule
 * into one number, so they agree on what is visible. Running cameras register themselves on being
 * enabled, and Main picks from that sorted list.
 */
#include "platform/render/scene_camera.h"

#include <cmath>

#include "platform/render/running_list.h"
#include "platform/render/viewport.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<SceneCamera> sceneCamera;
const ComponentRegistration<CameraFog> cameraFog;

constexpr float MIN_VIEW_ANGLE = 1, MAX_VIEW_ANGLE = 179;
constexpr float MIN_DISTANCE = 0.001f;

constinit detail::RunningList<SceneCamera> running;

}  // namespace

Ref<SceneCamera> SceneCamera::Main() {
    for (const Ref<SceneCamera>& camera : Running()) {
        if (camera->IsMain()) return camera;
    }
    return nullptr;
}

std::vector<Ref<SceneCamera>> SceneCamera::Running() {
    return running.InOrder();
}

Matrix4 SceneCamera::WorldToClip() const {
    const float halfHeight = HalfHeight();
    // A perspective projection needs a near plane in front of the eye; without perspective, zero
    // or a negative distance is kept.
    const float nearest = HasPerspective() ? std::max(m_near, MIN_DISTANCE) : m_near;
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0 gives 0.301.
    const float farthest = std::max(m_far, nearest + MIN_DISTANCE);
    // Recovers the full angle from the half height at distance 1, including any widening for a
    // narrow viewport. Only the perspective branch uses it.
    const float angle = 2 * std::atan(halfHeight) * RADIANS_TO_DEGREES;
    const Matrix4 projection = HasPerspective()
                                   ? Matrix4::Perspective(angle, Viewport::Aspect(), nearest, farthest)
                                   : Matrix4::Orthographic(halfHeight, Viewport::Aspect(), nearest, farthest);
    const Transform& pose = GetTransform();
    // Composed with a scale of one, so that the object's own scale does not distort the view.
    return projection * Matrix4::Compose(pose.Position(), pose.GetRotation(), Vector3::ONE).Inverse();
}

Vector3 SceneCamera::PointToScreen(Vector3 worldPoint) const {
    const Transform& pose = GetTransform();
    const Vector3 seen = pose.GetRotation().Inverse() * (worldPoint - pose.Position());
    // With perspective the visible height grows with distance: at 90 degrees and 5 units away it
    // is 10, so 960 pixels give 96 a unit.
    const float viewHeight = 2 * HalfHeight() * (HasPerspective() ? seen.z : 1);
    const float pixelsPerUnit = viewHeight == 0 ? 0 : Viewport::Size().y / viewHeight;
    const Vector2 point = Viewport::Size() / 2 + seen.XY() * pixelsPerUnit;
    return {point.x, point.y, seen.z};
}

Ray SceneCamera::RayThrough(Vector2 screenPoint) const {
    const Transform& pose = GetTransform();
    // The reverse of PointToScreen's scaling: in a view 10 units high on 960 pixels, 96 pixels off
    // the middle is 1 unit, measured at distance 1 with perspective.
    const Vector2 offset = (screenPoint - Viewport::Size() / 2) * (2 * HalfHeight() / Viewport::Size().y);
    const Vector3 aside = pose.GetRotation() * Vector3{offset.x, offset.y, 0};
    if (!HasPerspective()) return {pose.Position() + aside, pose.Forward()};
    return {pose.Position(), (pose.Forward() + aside).Normalized()};
}

void SceneCamera::DescribeFields(FieldVisitor& fields) {
    fields.Field("background", m_background);
    fields.Field("viewAngle", m_viewAngle);
    fields.Field("viewHeight", m_viewHeight);
    fields.Field("minAspect", m_minAspect);
    fields.Field("near", m_near);
    fields.Field("far", m_far);
    fields.Field("layers", m_layers);
    fields.Field("order", m_order);
    fields.Field("main", m_main);
}

void SceneCamera::OnEnabled() {
    running.Add(*this);
}

void SceneCamera::OnDisabled() {
    running.Remove(*this);
}

float SceneCamera::HalfHeight() const {
    const float angle = Clamp(m_viewAngle, MIN_VIEW_ANGLE, MAX_VIEW_ANGLE) * DEGREES_TO_RADIANS;
    const float authored = HasPerspective() ? std::tan(angle / 2) : m_viewHeight / 2;
    // A minimum aspect of 1 on 540 by 960, aspect 0.5625, enlarges the height about 1.78 times,
    // which restores the authored width. At 0 the factor stays 1.
    return authored * std::max(m_minAspect / Viewport::Aspect(), 1.0f);
}

void CameraFog::DescribeFields(FieldVisitor& fields) {
    fields.Field("color", m_color);
    fields.Field("range", m_range);
}
