/*
 * Checks the helper that puts events on an animation clip, removes them by function name and reads
 * an animator's position in frames and seconds. The tests share one clip of 2 seconds at 30 frames
 * a second, that is 60 frames, and the expected numbers follow from it.
 */
#include <gmock/gmock.h>

#include "framework/scene/animation_time_line_helper.h"
#include "platform/animation/animator.h"
#include "platform/scene/scene_object.h"

namespace {

using TimeLine = AnimationTimeLineHelper;
using testing::ElementsAre;
using testing::Field;

class AnimationTimeLine : public testing::Test {
protected:
    const Ref<AnimationClip> m_clip = Make<AnimationClip>("walk", ClipTiming{.length = 2, .frameRate = 30});
};

TEST_F(AnimationTimeLine, AnEventCarriesItsParameterByType) {
    // The type of the argument selects the field of the event that holds it, and true is stored as
    // the integer 1.
    TimeLine::AddEvent(m_clip.get(), "f", 0, true);
    TimeLine::AddEvent(m_clip.get(), "f", 0, 0.5f);
    TimeLine::AddEvent(m_clip.get(), "f", 0, "left");
    const auto object = SceneObject::Create("foot");
    TimeLine::AddEvent(m_clip.get(), "f", 0, object);
    // Without a function name no event is added, so the list below ends after four.
    TimeLine::AddEvent(m_clip.get(), "", 0, 1);
    // A double is refused although a float is accepted, so the suffix matters. 0x80000000 is one
    // more than the largest int and is out of range. None of the three failures leaves an event
    // behind.
    EXPECT_THROW(TimeLine::AddEvent(m_clip.get(), "f", 0, 0.5), std::invalid_argument);
    EXPECT_THROW(TimeLine::AddEvent(m_clip.get(), "f", 0, nullptr), std::invalid_argument);
    EXPECT_THROW(TimeLine::AddEvent(m_clip.get(), "f", 0, 0x80000000u), std::out_of_range);

    EXPECT_THAT(m_clip->Events(),
                ElementsAre(Field(&ClipEvent::intParameter, 1), Field(&ClipEvent::floatParameter, 0.5f),
                            Field(&ClipEvent::textParameter, "left"), Field(&ClipEvent::objectParameter, object)));
}

TEST_F(AnimationTimeLine, RemovesTheLastEventOfAFunctionOrAllOfThem) {
    for (const auto& [function, time] : {std::pair{"f", 1.f}, {"f", 2.f}, {"f", 3.f}, {"F", 4.f}}) {
        TimeLine::AddEvent(m_clip.get(), function, time);
    }
    const auto at = [](float time) { return Field(&ClipEvent::time, time); };

    // Removes the event at 3 seconds and keeps the two before it. Names are compared with case, so
    // "F" survives both calls.
    TimeLine::RemoveFunction(m_clip.get(), "f", false);
    EXPECT_THAT(m_clip->Events(), ElementsAre(at(1), at(2), at(4)));
    TimeLine::RemoveFunction(m_clip.get(), "f", true);
    EXPECT_THAT(m_clip->Events(), ElementsAre(at(4)));
}

TEST_F(AnimationTimeLine, CountsFramesAndSecondsWithinTheCurrentLoop) {
    ControllerLayer layer;
    layer.states.emplace_back().name = "Walk";
    layer.states[0].clip = m_clip;
    const auto animator = SceneObject::Create("monster")->AddComponent<Animator>();
    animator->SetController(
        Make<AnimationController>("monster", std::vector<ControllerParameter>(), std::vector{layer}));
    // 2.25 means two full loops and a quarter of the third. A quarter of 60 frames is 15, and a
    // quarter of 2 seconds is 0.5. The normalized time read with false still includes the finished
    // loops.
    animator->Play("Walk", 0, 2.25f);
    int frame = 0;
    float time = 0;

    EXPECT_TRUE(TimeLine::GetAnimatorCurrClipFrame(animator.get(), frame));
    EXPECT_EQ(frame, 15);
    EXPECT_TRUE(TimeLine::GetAnimatorCurrClipMaxFrame(animator.get(), frame));
    EXPECT_EQ(frame, 60);
    EXPECT_TRUE(TimeLine::GetAnimatorCurrNormalTime(animator.get(), false, time));
    EXPECT_EQ(time, 2.25f);
    EXPECT_TRUE(TimeLine::GetAnimatorCurrTime(animator.get(), time));
    EXPECT_EQ(time, 0.5f);

    // A failed query overwrites the earlier result, with -1 for a frame and 0 for a time, so
    // callers can't mistake an old value for a new one.
    EXPECT_FALSE(TimeLine::GetAnimatorCurrClipFrame(animator.get(), frame, 0, 1));
    EXPECT_EQ(frame, -1);
    // The reference held here keeps the pointer valid, so the helper is asked about a destroyed
    // component and not about freed memory.
    animator->DestroyNow();
    EXPECT_FALSE(TimeLine::GetAnimatorCurrTimeLength(animator.get(), time));
    EXPECT_EQ(time, 0);
}

}  // namespace
