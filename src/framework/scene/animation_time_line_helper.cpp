/*
 * Builds and edits clip events, and turns an animator's status into times and frame numbers. An
 * event is filled completely before the clip receives it. The animator queries all go through
 * `StatusOf`, which vets the animator and layer; the frame queries add `LengthInFrames`, which
 * vets the clip as well. These queries write their output on failure too, so no stale value is
 * left in it.
 */
#include "framework/scene/animation_time_line_helper.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/animation/animator.h"
#include "platform/core/numbers.h"

namespace {

ClipEvent EventCalling(std::string_view function, float time) {
    ClipEvent event;
    event.function = function;
    event.time = time;
    return event;
}

// An empty result means that the value is no integer, which sends `SetParameter` on to the other
// kinds. A bool counts as 1 or 0.
std::optional<int> AsInteger(const Any& value) {
    if (const auto* number = value.Get<int>()) return *number;
    if (const auto* number = value.Get<std::uint16_t>()) return *number;
    if (const auto* flag = value.Get<bool>()) return *flag ? 1 : 0;
    const auto* number = value.Get<std::uint32_t>();
    if (!number) return std::nullopt;
    // A 16-bit value fits an int, but 3,000,000,000 is above 2,147,483,647, so it throws rather
    // than change its value in the cast.
    if (!std::in_range<int>(*number)) throw std::out_of_range("An event's parameter is too large for an int");
    return static_cast<int>(*number);
}

// Fills one parameter slot of the event and leaves the others as they were. An object that comes
// out null matches no branch and throws.
void SetParameter(ClipEvent& event, const Any& value) {
    if (const std::optional<int> integer = AsInteger(value)) {
        event.intParameter = *integer;
    } else if (const auto* number = value.Get<float>()) {
        event.floatParameter = *number;
    } else if (const auto* text = value.Get<std::string>()) {
        event.textParameter = *text;
    } else if (const Ref<PlatformObject> object = value.AsObject<PlatformObject>()) {
        event.objectParameter = object;
    } else {
        throw std::invalid_argument("[AnimationTimeLineHelper] AddEvent: not support!");
    }
}

std::optional<AnimatorStatus> StatusOf(const Animator* animator, int layer) {
    if (!Exists(animator) || layer < 0) return std::nullopt;
    return animator->Status(layer);
}

// Drops the completed loops: 2.25 gives 0.25, while exactly 1.0 gives 0, the same as the start.
float LoopFraction(const AnimatorStatus& status) {
    return std::fmod(status.normalizedTime, 1.0f);
}

/// The length of the layer's state, in frames of one of its clips.
std::optional<float> LengthInFrames(const Animator* animator, int layer, int clipIndex) {
    const std::optional<AnimatorStatus> status = StatusOf(animator, layer);
    if (!status || clipIndex < 0) return std::nullopt;
    const std::vector<Ref<AnimationClip>> clips = animator->CurrentClips(layer);
    if (clipIndex >= std::ssize(clips) || !Exists(clips[clipIndex])) return std::nullopt;
    // At 30 frames a second, a state of 2 seconds gives 60. The product stays unrounded, so that
    // callers round only once.
    return clips[clipIndex]->FrameRate() * status->length;
}

}  // namespace

void AnimationTimeLineHelper::AddEvent(AnimationClip* clip, std::string_view funcName, float delayTime) {
    if (Exists(clip)) clip->AddEvent(EventCalling(funcName, delayTime));
}

void AnimationTimeLineHelper::AddEvent(AnimationClip* clip, std::string_view funcName, float delayTime,
                                       const Any& param) {
    if (!Exists(clip) || funcName.empty()) return;
    ClipEvent event = EventCalling(funcName, delayTime);
    // This may throw, so it comes before the clip is touched.
    SetParameter(event, param);
    clip->AddEvent(std::move(event));
}

void AnimationTimeLineHelper::RemoveFunction(AnimationClip* clip, std::string_view funcName, bool isAll) {
    if (!Exists(clip) || funcName.empty()) return;
    std::vector<ClipEvent> events = clip->Events();
    // Walking backwards finds the last matching event first, which is the one to go when `isAll`
    // is false, and an erase shifts only entries already visited. The signed index lets the loop
    // end at -1, also for an empty list.
    for (auto index = std::ssize(events) - 1; index >= 0; --index) {
        if (events[index].function != funcName) continue;
        events.erase(events.begin() + index);
        if (!isAll) break;
    }
    clip->SetEvents(std::move(events));
}

bool AnimationTimeLineHelper::GetAnimationClipCurves([[maybe_unused]] const AnimationClip* clip,
                                                     AniVec3Frames& posFrames, AniQuatFrames& rotFrames,
                                                     AniVec3Frames& scaleFrames,
                                                     [[maybe_unused]] const std::vector<std::string>& bonePaths) {
    posFrames = AniVec3Frames::Create();
    rotFrames = AniQuatFrames::Create();
    scaleFrames = AniVec3Frames::Create();
    return false;
}

bool AnimationTimeLineHelper::GetAnimatorCurrClipFrame(const Animator* animator, int& frame, int layer, int clipIndex) {
    const std::optional<float> frames = LengthInFrames(animator, layer, clipIndex);
    // The status is read only after `frames` has shown that the animator and layer are usable.
    // With 60 frames and a normalized time of 1.25, the result is 60 * 0.25 = 15. Failure gives -1
    // because 0 is a real frame.
    frame = frames ? RoundHalfEven(*frames * LoopFraction(animator->Status(layer))) : -1;
    return frames.has_value();
}

bool AnimationTimeLineHelper::GetAnimatorCurrClipMaxFrame(const Animator* animator, int& maxFrame, int layer,
                                                          int clipIndex) {
    const std::optional<float> frames = LengthInFrames(animator, layer, clipIndex);
    maxFrame = RoundHalfEven(frames.value_or(0));
    return frames.has_value();
}

bool AnimationTimeLineHelper::GetAnimatorCurrNormalTime(const Animator* animator, bool isClip0_1, float& clipTime,
                                                        int layer) {
    clipTime = 0;
    const std::optional<AnimatorStatus> status = StatusOf(animator, layer);
    if (status) clipTime = isClip0_1 ? LoopFraction(*status) : status->normalizedTime;
    return status.has_value();
}

bool AnimationTimeLineHelper::GetAnimatorCurrTime(const Animator* animator, float& clipTime, int layer) {
    const std::optional<AnimatorStatus> status = StatusOf(animator, layer);
    // A length of 2 seconds at a normalized time of 1.25 gives 0.5.
    clipTime = status ? status->length * LoopFraction(*status) : 0;
    return status.has_value();
}

bool AnimationTimeLineHelper::GetAnimatorCurrTimeLength(const Animator* animator, float& clipTime, int layer) {
    const std::optional<AnimatorStatus> status = StatusOf(animator, layer);
    clipTime = status ? status->length : 0;
    return status.has_value();
}
