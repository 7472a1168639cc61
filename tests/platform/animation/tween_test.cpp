/*
 * Runs tweens through frames of a chosen length and checks the values they hand out, how they end
 * and which clock they follow. A recorder receives both the value and the completion callbacks, so
 * a test can tell a tween that completed from one that merely stopped.
 */
#include <gmock/gmock.h>

#include "platform/animation/tween.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/scene_object.h"
#include "support/frames.h"

namespace {

struct Recorder : Object {
    void Take(float value) { values.push_back(value); }
    void Complete() { ++completions; }

    std::vector<float> values;
    int completions = 0;
};

class TweenTest : public testing::Test {
protected:
    // Tweens started here share the one recorder, so their values mix in one list.
    Ref<Tween> Start(float seconds) {
        const Ref<Tween> tween = Tween::Value(0, 10, seconds, {recorder.get(), &Recorder::Take});
        tween->OnComplete({recorder.get(), &Recorder::Complete});
        return tween;
    }

    const Ref<Recorder> recorder = Make<Recorder>();
};

TEST(EaseTest, EveryEaseRunsFrom0To1AndInOutSineIsHalfWayInTheMiddle) {
    for (const Ease ease : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                            Ease::InOutQuad, Ease::InCubic, Ease::OutCubic}) {
        EXPECT_NEAR(Eased(ease, 0), 0, 1e-6f);
        EXPECT_NEAR(Eased(ease, 1), 1, 1e-6f);
    }
    EXPECT_NEAR(Eased(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    // A straight line would pass the middle check too; lying below 0.25 here shows the slow start.
    EXPECT_LT(Eased(Ease::InOutSine, 0.25f), 0.25f);
}

TEST_F(TweenTest, AValueRunsWithItsEaseAndEndsExactlyOnItsTargetOnce) {
    // The returned reference is dropped, and the tween must still run to its end.
    Tween::Value(0, 10, 0.5f, {recorder.get(), &Recorder::Take})
        ->SetEase(Ease::InOutSine)
        .OnComplete({recorder.get(), &Recorder::Complete});
    RunFrames(1, 0.25f);
    ASSERT_EQ(recorder->values.size(), 1u);
    EXPECT_NEAR(recorder->values[0], 5, 1e-5f);
    // The first of these frames reaches the end; the other three must add neither a value nor a
    // completion.
    RunFrames(4, 0.25f);
    EXPECT_EQ(recorder->values, (std::vector<float>{recorder->values[0], 10}));
    EXPECT_EQ(recorder->completions, 1);
}

TEST_F(TweenTest, AKilledTweenStopsWhereItStandsOrCompletesWhenAsked) {
    const Ref<Tween> stopped = Start(1);
    const Ref<Tween> completed = Start(1);
    RunFrames(2, 0.25f);
    stopped->Kill();
    // Asking for completion delivers the target value and the callback; the second call finds the
    // tween ended and does nothing.
    completed->Kill(true);
    completed->Kill(true);
    RunFrames(8, 0.25f);
    EXPECT_FALSE(stopped->IsPlaying() || completed->IsPlaying());
    EXPECT_EQ(recorder->completions, 1);
    EXPECT_EQ(recorder->values.back(), 10);
    // One 10 in the list shows that the stopped tween never reached its target.
    EXPECT_EQ(std::ranges::count(recorder->values, 10.0f), 1);
}

TEST_F(TweenTest, ATransformsTweenEndsWithoutCompletingWhenItsObjectIsDestroyed) {
    const Ref<SceneObject> moved = SceneObject::Create("Moved");
    Tween::MoveLocal(moved->GetTransform(), {4, 0, 0}, 1)->OnComplete({recorder.get(), &Recorder::Complete});
    RunFrames(2, 0.25f);
    EXPECT_EQ(moved->GetTransform().LocalPosition(), (Vector3{2, 0, 0}));
    // Half of the second is left, and the eight frames that follow would be more than enough to
    // complete.
    moved->DestroyNow();
    RunFrames(8, 0.25f);
    EXPECT_EQ(recorder->completions, 0);
}

TEST_F(TweenTest, AnUnscaledTweenRunsWhileTheTimeScaleIsZero) {
    const Ref<SceneObject> grown = SceneObject::Create("Grown");
    Tween::Scale(grown->GetTransform(), {3, 3, 3}, 0.5f)->SetUnscaled();
    const Ref<Tween> scaled = Start(0.5f);
    FrameClock::SetTimeScale(0);
    // One unscaled second passes, twice what the tween needs, while the scaled one gets no time at
    // all.
    RunFrames(4, 0.25f);
    EXPECT_EQ(grown->GetTransform().LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_TRUE(scaled->IsPlaying());
}

}  // namespace
