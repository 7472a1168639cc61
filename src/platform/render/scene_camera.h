#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4.h"
#include "platform/math/ray.h"
#include "platform/scene/scene_component.h"

/// Shows the world, looking along its object's forward axis, across the whole viewport. Cameras draw from the lowest
/// order up, each over the last, and the canvases come on top.
class SceneCamera : public SceneComponent {
public:
    static constexpr int ALL_LAYERS = -1;

    /// The running camera of the lowest order that is marked as main; null when there is none.
    static Ref<SceneCamera> Main();
    /// From the lowest order up.
    static std::vector<Ref<SceneCamera>> Running();

    bool IsMain() const { return m_main; }
    void SetMain(bool main) { m_main = main; }
    int Order() const { return m_order; }
    void SetOrder(int order) { m_order = order; }

    /// What the viewport is filled with, if this is the first camera to draw.
    Color Background() const { return m_background; }
    void SetBackground(Color color) { m_background = color; }

    /// One bit for each layer that it shows.
    int Layers() const { return m_layers; }
    void SetLayers(int mask) { m_layers = mask; }

    /// From the bottom of the view to its top, in degrees.
    float ViewAngle() const { return m_viewAngle; }
    void SetViewAngle(float degrees) { m_viewAngle = degrees; }
    /// Above 0 the view has no perspective, and is this many units high.
    float ViewHeight() const { return m_viewHeight; }
    void SetViewHeight(float units) { m_viewHeight = units; }

    /// From the world to GL's clip space.
    Matrix4 WorldToClip() const;
    /// The screen point, and as z how far in front of the camera it lies.
    Vector3 PointToScreen(Vector3 worldPoint) const;
    /// The points of the world that are seen at a screen point.
    Ray RayThrough(Vector2 screenPoint) const;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool HasPerspective() const { return m_viewHeight <= 0; }
    /// Of the view, in units; with perspective, at a distance of 1.
    float HalfHeight() const;

    Color m_background = Color::BLACK;
    float m_viewAngle = 60;
    float m_viewHeight = 0;
    float m_minAspect = 0;  ///< In a narrower viewport the view grows, so that its sides stay in sight.
    float m_near = 0.3f;
    float m_far = 1000;
    int m_layers = ALL_LAYERS;
    int m_order = 0;
    bool m_main = true;
};

/// While it runs, the camera of its object fades what is far away into one colour.
class CameraFog : public SceneComponent {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    /// The distances at which the fog begins and at which it is thickest. Its colour's alpha says how thick that is.
    Vector2 Range() const { return m_range; }
    void SetRange(Vector2 range) { m_range = range; }

    void DescribeFields(FieldVisitor& fields) override;

private:
    Color m_color = {0.7f, 0.75f, 0.8f, 1};
    Vector2 m_range = {10, 60};
};
