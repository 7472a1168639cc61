#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/curve.h"
#include "platform/core/any.h"

class AnimationClip;
class Animator;

/// Adds and removes the named events of clips, and tells how far an animator has played. A clip or animator may be
/// null or destroyed: then nothing happens, and the queries give false.
class AnimationTimeLineHelper {
public:
    struct AniVec3Frames {
        static AniVec3Frames Create() { return {}; }

        std::array<std::optional<Curve>, 3> curve;  ///< x, y, z.
    };

    struct AniQuatFrames {
        static AniQuatFrames Create() { return {}; }

        std::array<std::optional<Curve>, 4> curve;  ///< x, y, z, w.
    };

    /// The event needs no receiver.
    static void AddEvent(AnimationClip* clip, std::string_view funcName, float delayTime);
    /// `param` is an `int`, a 16- or 32-bit unsigned that fits one, a bool, a `float`, a text or a platform object.
    /// Anything else throws.
    static void AddEvent(AnimationClip* clip, std::string_view funcName, float delayTime, const Any& param);
    /// Removes the events that call `funcName`: all of them, or only the last.
    static void RemoveFunction(AnimationClip* clip, std::string_view funcName, bool isAll);

    /// Reads no curves: the outputs are always empty and the result false.
    static bool GetAnimationClipCurves(const AnimationClip* clip, AniVec3Frames& posFrames, AniQuatFrames& rotFrames,
                                       AniVec3Frames& scaleFrames, const std::vector<std::string>& bonePaths);

    /// The frame within the current loop; -1 on failure. The other queries leave 0 on failure.
    static bool GetAnimatorCurrClipFrame(const Animator* animator, int& frame, int layer = 0, int clipIndex = 0);
    static bool GetAnimatorCurrClipMaxFrame(const Animator* animator, int& maxFrame, int layer = 0, int clipIndex = 0);
    /// How many times the state has played; with `isClip0_1`, only the fraction.
    static bool GetAnimatorCurrNormalTime(const Animator* animator, bool isClip0_1, float& clipTime, int layer = 0);
    /// Seconds into the current loop.
    static bool GetAnimatorCurrTime(const Animator* animator, float& clipTime, int layer = 0);
    static bool GetAnimatorCurrTimeLength(const Animator* animator, float& clipTime, int layer = 0);
};
