#pragma once

#include <cstdint>

#include "platform/core/delegate.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"

class PlatformObject;
class SceneObject;
class Transform;

/// How a tween's progress runs from 0 to 1.
enum class Ease : std::int32_t { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic };

/// The eased progress at `t` from 0 to 1.
float Eased(Ease ease, float t);

/// A number, or a transform's position, scale or rotation, moved from one value to another over some seconds. It
/// advances in the animation phase with the scaled frame time (or the unscaled one), from the frame after it
/// starts. It ends when its time is over, when it is killed, and when the object it moves or is bound to is
/// destroyed; only the first of these calls `OnComplete`.
///
///     Tween::Value(0, 1, 0.15f, {this, &View::Spread})->SetEase(Ease::InOutSine).OnComplete({this, &View::Close});
class Tween : public Object {
public:
    using Update = Delegate<void(float value)>;

    /// Calls `update` with the eased value at each step, the last one with `to`.
    static Ref<Tween> Value(float from, float to, float seconds, Update update);
    /// From where the transform stands now, in its parent's space.
    static Ref<Tween> MoveLocal(Transform& target, Vector3 to, float seconds);
    /// From where it stands now, in world space.
    static Ref<Tween> Move(Transform& target, Vector3 to, float seconds);
    static Ref<Tween> Scale(Transform& target, Vector3 to, float seconds);
    /// The shorter way round, in the parent's space.
    static Ref<Tween> RotateLocal(Transform& target, Rotation to, float seconds);

    Tween& SetEase(Ease ease);
    /// Runs on the unscaled clock, which a time scale of 0 does not stop.
    Tween& SetUnscaled(bool unscaled = true);
    /// Ends, without completing, once `owner` is destroyed.
    Tween& SetTarget(const PlatformObject& owner);
    Tween& OnComplete(Action complete);

    bool IsPlaying() const { return m_playing; }
    /// Stops where it stands; with `complete`, first jumps to the end and calls `OnComplete`.
    void Kill(bool complete = false);

    float Elapsed() const { return m_elapsed; }
    float Duration() const { return m_seconds; }

    /// Kills, without completing, those bound to the object, to its transform or components, or to anything below it.
    static void KillBoundTo(const SceneObject& tree);
    /// How many are playing.
    static int PlayingCount();

    /// Use the static makers.
    Tween(float seconds, Update apply);

private:
    friend class RunningTweens;

    /// False once it has ended.
    bool Advance(float scaled, float unscaled, int frame);
    void ApplyAt(float progress);
    void Complete();

    Update m_apply;  ///< Takes the eased progress, 0 to 1.
    Action m_complete;
    Weak<const PlatformObject> m_owner;
    bool m_bound = false;
    float m_seconds;
    float m_elapsed = 0;
    int m_startFrame;
    Ease m_ease = Ease::Linear;
    bool m_unscaled = false;
    bool m_playing = true;
};
