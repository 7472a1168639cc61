/*
 * Checks routines, coroutines that the frame loop resumes when the wait they last gave has ended.
 * Small routines at the top wait, fail, repeat or destroy their own host, and the tests start
 * them, run a number of frames and look at what was noted. Besides the timing of the waits, they
 * check when a routine ends, fails or is stopped, and what it lets go of then.
 */
#include <gmock/gmock.h>

#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/frame/routine.h"
#include "platform/scene/scene_object.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

using testing::ElementsAre;

/// Notes the frame in which each wait ends.
Routine NoteFrames(std::vector<Wait> waits, std::vector<int>* frames) {
    for (const Wait& wait : waits) {
        co_await wait;
        frames->push_back(FrameClock::FrameCount());
    }
}

Routine Pause(Wait wait) {
    co_await wait;
}

Routine FailNextFrame() {
    co_await Wait::NextFrame();
    throw std::runtime_error("broken table");
}

// Ends only when it is stopped from outside.
Routine Repeat(Action step) {
    for (;;) {
        co_await Wait::NextFrame();
        step();
    }
}

struct Host : SceneComponent {
    Routine DestroySelf(std::string* name) {
        co_await Wait::NextFrame();
        Owner().DestroyNow();
        *name = Name();
        // The routine has to be stopped with its host. If it were resumed once more, the next line
        // would fail the test.
        co_await Wait::NextFrame();
        ADD_FAILURE();
    }
};

TEST(Routine, EachWaitEndsInItsFrame) {
    FrameClock::SetTimeScale(2);
    std::vector<int> frames;
    // A frame is 0.25 real and 0.5 scaled seconds, so Seconds(1) takes 2 frames, from 3 to 5, and
    // RealSeconds(1) takes 4, from 5 to 9. The first EndOfFrame still ends in frame 1, but one
    // awaited at the end of a frame waits for the next. A wait of zero seconds costs a frame,
    // whereas a condition already true and an empty routine cost none.
    NoteFrames(
        {Wait::NextFrame(), Wait::EndOfFrame(), Wait::EndOfFrame(), Wait::Seconds(0), Wait::Seconds(1),
         Wait::RealSeconds(1), Wait::Until([] { return true; }),
         Wait::Until([] { return FrameClock::FrameCount() == 12; }), Wait::For(Pause(Wait::Seconds(1))), Wait::For({})},
        &frames)
        .Start();
    RunFrames(20, 0.25f);
    EXPECT_THAT(frames, ElementsAre(1, 1, 2, 3, 5, 9, 9, 12, 14, 14));
}

TEST(Routine, LetsGoOfWhatItHoldsAsSoonAsItEnds) {
    const auto flag = std::make_shared<bool>(false);
    // The flag is passed as a parameter, which the coroutine keeps. A capture would live in the
    // lambda, which is gone after this statement.
    const Routine routine = [](Ref<bool> awaited) -> Routine {
        const auto isSet = [awaited] { return *awaited; };
        co_await Wait::Until(isSet);
    }(flag);
    routine.Start();
    RunFrames();
    *flag = true;
    RunFrames();
    EXPECT_TRUE(routine.IsDone());
    // The handle is still held here, so the references must go when the routine ends, not when its
    // last handle does.
    EXPECT_EQ(flag.use_count(), 1);
}

TEST(Routine, AnInnerFailureEndsTheOuterRoutineAndIsLoggedOnce) {
    const LogCapture log;
    std::vector<int> frames;
    const Routine outer = NoteFrames({Wait::For(FailNextFrame())}, &frames);
    outer.Start();
    RunFrames(3);
    EXPECT_TRUE(outer.HasFailed());
    EXPECT_TRUE(frames.empty());
    EXPECT_THAT(log.Failures(), ElementsAre("broken table"));
    // The failure passes through two routines but counts as one exception.
    EXPECT_EQ(FrameLoop::ExceptionCount(), 1);
}

TEST(Routine, StoppingTakesInnerRoutinesAlongButNotOnesStartedApart) {
    Routine outer;
    // Stops the outer routine from within a step of the inner one that it waits for, so the inner
    // is ended while it is running. It is never started itself: the outer's wait drives it.
    const Routine inner = Repeat([&] { outer.Stop(); });
    outer = Pause(Wait::For(inner));
    outer.Start();

    const Routine apart = Repeat([] {});
    // Started in its own right, so stopping a routine that waits for it leaves it running.
    apart.Start();
    const Routine waiting = Pause(Wait::For(apart));
    waiting.Start();
    RunFrames();
    waiting.Stop();

    EXPECT_TRUE(outer.IsDone() && inner.IsDone());
    EXPECT_FALSE(apart.IsDone());
}

TEST(Routine, MayDestroyItsOwnHost) {
    std::string name;
    Ref<Host> host = SceneObject::Create("door")->AddComponent<Host>();
    host->StartRoutine(host->DestroySelf(&name));
    // Gives up the test's own reference. The component must last until the step that destroyed it
    // is over, as that step still reads its name, and be freed afterwards.
    const Weak<Host> watcher = std::exchange(host, nullptr);
    RunFrames(2);
    EXPECT_EQ(name, "door");
    EXPECT_TRUE(watcher.expired());
}

TEST(Routine, OutlastsDisablingButNotDeactivation) {
    const LogCapture log;
    const Ref<Host> host = SceneObject::Create("door")->AddComponent<Host>();
    int steps = 0;
    host->StartRoutine(Repeat([&] { ++steps; }));
    host->SetEnabled(false);
    RunFrames(2);
    host->Owner().SetActive(false);
    // An inactive object refuses new routines and logs that.
    EXPECT_FALSE(host->StartRoutine(Repeat([&] { ++steps; })));
    host->Owner().SetActive(true);
    RunFrames(2);
    // Both steps come from the two frames while disabled. Activating the object again does not
    // bring the stopped routine back.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(log.Failures().size(), 1u);
}

TEST(Routine, StepsCanBeDrivenByHand) {
    int calls = 0;
    const Routine routine = Routine::FromSteps([&]() -> std::optional<Wait> {
        if (++calls == 3) return std::nullopt;
        return Wait::Seconds(100);
    });
    // Making the routine runs none of it.
    EXPECT_EQ(calls, 0);
    // Driven by hand, a routine does not wait out the 100 seconds. Step tells whether there is
    // more to come, and the third call returns no wait, which ends it.
    EXPECT_TRUE(routine.Step());
    EXPECT_TRUE(routine.Step());
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(calls, 3);
}

}  // namespace
