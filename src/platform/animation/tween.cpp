/*
 * Keeps the list of running tweens and moves them on in the animation phase. A maker builds a
 * tween and adds it to the list, whose reference keeps it alive until its `Advance` reports the
 * end. A step adds the frame's time to the elapsed time, turns that into eased progress and hands
 * it to the apply delegate; the step that reaches the duration goes through `Complete` instead.
 * Killing only clears the playing flag, so the entry leaves the list at the next advance.
 */
#include "platform/animation/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/platform_object.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

/// Those that are playing, in the order they started.
class RunningTweens {
public:
    static void Add(Ref<Tween> tween) { running.push_back(std::move(tween)); }

    static void Advance() {
        // Walks a copy, since a callback may start a tween and so grow `running` under the loop.
        // One started that way is first visited in the next pass.
        const std::vector<Ref<Tween>> now = running;
        for (const Ref<Tween>& tween : now) {
            // Stays false unless the step returns true, so when `Guard` comes back from a step
            // that did not finish, the tween is dropped.
            bool playing = false;
            FrameLoop::Guard([&] {
                playing = tween->Advance(FrameClock::Delta(), FrameClock::UnscaledDelta(), FrameClock::FrameCount());
            });
            if (!playing) std::erase(running, tween);
        }
    }

    static void Reset() { running.clear(); }

    // Erases nothing: a plain `Kill` runs no callback, so the list cannot change under this loop.
    static void KillBoundTo(const SceneObject& tree) {
        for (const Ref<Tween>& tween : running) {
            if (!tween->m_bound || !tween->m_playing) continue;
            const Ref<const PlatformObject> owner = tween->m_owner.lock();
            if (owner && IsIn(*owner, tree)) tween->Kill();
        }
    }

    // Counts flags, not entries, because killed tweens stay listed until the next advance.
    static int PlayingCount() { return static_cast<int>(std::ranges::count_if(running, &Tween::IsPlaying)); }

private:
    /// Whether a scene object, transform or component is in the tree.
    static bool IsIn(const PlatformObject& object, const SceneObject& tree) {
        const auto* scene = dynamic_cast<const SceneObject*>(&object);
        if (const auto* component = dynamic_cast<const SceneComponent*>(&object)) scene = &component->Owner();
        // Climbs from the object's own transform to the root, so the tree's top object counts as
        // inside. Anything that is neither scene object nor component starts at null and is in no
        // tree.
        for (const Transform* at = scene ? &scene->GetTransform() : nullptr; at; at = at->Parent()) {
            if (&at->Owner() == &tree) return true;
        }
        return false;
    }

    static inline std::vector<Ref<Tween>> running;
};

namespace {

const FrameHook advanceTweens(FramePhase::Animation, &RunningTweens::Advance);
const ResetHook resetTweens(ResetStage::Scenes, &RunningTweens::Reset);

constexpr float HALF_TURN = std::numbers::pi_v<float>;

Vector3 LerpVectors(Vector3 from, Vector3 to, float t) {
    return LerpUnclamped(from, to, t);
}

/// A tween of one of a transform's values, which ends with the transform.
template <class T>
Ref<Tween> Between(Transform& target, T from, T to, float seconds, void (Transform::*set)(T), T (*blend)(T, T, float)) {
    // The start value is fixed here, when the tween is made. The lambda holds the transform by
    // plain reference; binding the tween to it below makes `Advance` end before using that
    // reference once the transform is destroyed.
    const Ref<Tween> tween =
        Make<Tween>(seconds, Tween::Update(&target, [&target, from, to, set, blend](float progress) {
                        (target.*set)(blend(from, to, progress));
                    }));
    tween->SetTarget(target);
    RunningTweens::Add(tween);
    return tween;
}

}  // namespace

float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * HALF_TURN / 2);
        case Ease::OutSine: return std::sin(t * HALF_TURN / 2);
        case Ease::InOutSine: return -(std::cos(HALF_TURN * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Two parabolas that meet at one half: 0.25 gives 0.125, and 0.75 gives 1 - 0.25 / 2 =
        // 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    }
    return t;
}

Ref<Tween> Tween::Value(float from, float to, float seconds, Update update) {
    // At the end it passes `to` itself, since the sum could miss it by a rounding error.
    const Ref<Tween> tween = Make<Tween>(
        seconds, [from, to, update](float progress) { update(progress >= 1 ? to : from + (to - from) * progress); });
    RunningTweens::Add(tween);
    return tween;
}

Ref<Tween> Tween::MoveLocal(Transform& target, Vector3 to, float seconds) {
    return Between(target, target.LocalPosition(), to, seconds, &Transform::SetLocalPosition, &LerpVectors);
}

Ref<Tween> Tween::Move(Transform& target, Vector3 to, float seconds) {
    return Between(target, target.Position(), to, seconds, &Transform::SetPosition, &LerpVectors);
}

Ref<Tween> Tween::Scale(Transform& target, Vector3 to, float seconds) {
    return Between(target, target.LocalScale(), to, seconds, &Transform::SetLocalScale, &LerpVectors);
}

Ref<Tween> Tween::RotateLocal(Transform& target, Rotation to, float seconds) {
    return Between(target, target.LocalRotation(), to, seconds, &Transform::SetLocalRotation, &Slerp);
}

void Tween::KillBoundTo(const SceneObject& tree) {
    RunningTweens::KillBoundTo(tree);
}

int Tween::PlayingCount() {
    return RunningTweens::PlayingCount();
}

Tween::Tween(float seconds, Update apply)
    : m_apply(std::move(apply)), m_seconds(seconds), m_startFrame(FrameClock::FrameCount()) {}

Tween& Tween::SetEase(Ease ease) {
    m_ease = ease;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    m_unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const PlatformObject& owner) {
    // Held weakly, so a tween does not keep its owner alive.
    m_owner = Share(&owner);
    m_bound = true;
    return *this;
}

Tween& Tween::OnComplete(Action complete) {
    m_complete = std::move(complete);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!m_playing) return;
    if (complete) return Complete();
    m_playing = false;
}

bool Tween::Advance(float scaled, float unscaled, int frame) {
    if (!m_playing) return false;
    // An unbound tween's `m_owner` is empty too, so without this flag it would look as if its
    // owner were destroyed.
    if (m_bound) {
        if (!Exists(m_owner.lock())) return m_playing = false;
    }
    // The frame's time had begun before the tween was made, so the first frame does not count.
    if (frame == m_startFrame) return true;
    m_elapsed += m_unscaled ? unscaled : scaled;
    // Written as a negation so that a NaN ends the tween as well. A duration of 0 completes here
    // and never reaches the division below.
    if (!(m_elapsed < m_seconds)) {
        Complete();
        return false;
    }
    ApplyAt(m_elapsed / m_seconds);
    // The update may have killed the tween, so the flag is read again.
    return m_playing;
}

void Tween::ApplyAt(float progress) {
    m_apply(progress >= 1 ? 1.0f : Eased(m_ease, progress));
}

void Tween::Complete() {
    m_elapsed = m_seconds;
    ApplyAt(1);
    // The callbacks may start other tweens or kill this one; it has ended either way.
    m_playing = false;
    // Runs from a copy, so that a callback may set another `OnComplete` on this tween without
    // replacing the delegate being called.
    const Action complete = m_complete;
    if (complete) complete();
}
