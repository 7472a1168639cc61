/*
 * Reads animations and controllers from JSON content and plays them, checking both the parsed data
 * and what an animator does with it. The first fixture makes a new gun on each call, so that two
 * instances can be compared. The second keeps one gun with a real child for the clip to move and a
 * component that collects clip events. Time passes either through direct calls to Advance or
 * through whole frames.
 */
#include <gmock/gmock.h>

#include "platform/animation/animator.h"
#include "platform/assets/stores/folder_store.h"
#include "platform/scene/scene_object.h"
#include "support/frames.h"
#include "support/test_content.h"

namespace {

struct AnimatorTest : testing::Test {
    // Loads the prefab and instantiates it, so two calls give two objects whose parameters and
    // states must not mix.
    Ref<Animator> Spawn() const {
        return BuiltInStore()->Load<SceneObject>("Gun")->Instantiate()->FindComponent<Animator>();
    }

    TestContent content{{
        {"builtin/Attack.anim", R"({"frameRate": 60, "smooth": true, "events": [{"time": 1, "function": "Fire"}],
            "tracks": {"Barrel": {"position": [[0, 0], [2, [0, 0, 8]]], "active": [[0, true], [1, false]]}}})"},
        {"builtin/Gun.prefab", R"({"Animator": {"controller": {
            "parameters": {"Attack": "trigger", "Open": true, "Rate": 2},
            "states": {"Idle": {"clip": {"length": 3, "loop": true}},
                       "Shoot": {"clip": "Attack.anim", "speed": "Rate", "next": "Idle"}},
            "transitions": [{"to": "Shoot", "when": "Attack"}, {"from": "Shoot", "to": "Idle", "when": "!Open"}],
            "moreLayers": [{"states": {"Still": null}}]}}})"},
    }};
};

TEST_F(AnimatorTest, ClipAndControllerAreReadAsWritten) {
    const Ref<AnimationController> controller = Spawn()->Controller();
    const ControllerLayer& layer = controller->Layers()[0];
    // Names have become indices: "Idle" is state 0 and "Rate" is parameter 2.
    EXPECT_EQ(std::tuple(layer.states[1].next, layer.states[1].speedParameter), std::tuple(0, 2));
    // A transition written without "from" keeps an empty source instead of some default state.
    EXPECT_EQ(layer.transitions[0].from, std::nullopt);
    // The "!" in "!Open" is split off into the wanted value, leaving parameter 1 compared with
    // false.
    EXPECT_EQ(std::tuple(layer.transitions[1].parameter, layer.transitions[1].wanted), std::tuple(1, false));
    // A clip written inside a state has no file name, so it takes the name of the state.
    EXPECT_EQ(controller->Clips().at(0)->Name(), "Idle");

    const AnimationClip& clip = *controller->Clips().at(1);
    // The file gives no length; 2 is the time of its last key.
    EXPECT_EQ(std::tuple(clip.Name(), clip.Length(), clip.FrameRate()), std::tuple("Attack", 2, 60));
    EXPECT_EQ(clip.Events().at(0).function, "Fire");
    // A position track has a curve for each axis, and z is the third. Smoothing eases between the
    // keys: 0.5 s is a quarter of the way, 3 * 0.25² - 2 * 0.25³ = 0.15625, and 8 times that is
    // 1.25, where a straight line would give 2. Times outside the keys give the nearest key's
    // value.
    const Curve& z = clip.Tracks().at(0).curves.at(2);
    EXPECT_EQ(std::tuple(z.ValueAt(-1), z.ValueAt(0.5f), z.ValueAt(1), z.ValueAt(9)), std::tuple(0, 1.25f, 4, 8));
    // Active is a step and is not blended: it stays 1 up to the key at 1 s and is 0 from that time
    // on.
    const Curve& active = clip.Tracks().at(1).curves.at(0);
    EXPECT_EQ(std::tuple(active.ValueAt(0.99f), active.ValueAt(1)), std::tuple(1, 0));
}

TEST_F(AnimatorTest, EachInstanceHasItsOwnParametersAndStates) {
    const Ref<Animator> one = Spawn();
    const Ref<Animator> other = Spawn();
    one->SetTrigger("Attack");
    one->SetFloat("Rate", 5);
    // "Open" is a bool, so setting it as a float must leave it true; an unknown name, as in the
    // next line, is ignored as well.
    one->SetFloat("Open", 0);
    one->SetTrigger("Unknown");
    EXPECT_TRUE(one->Play("Shoot", 0, 2.25f));
    // Layer 1 has no "Shoot", and layers 2 and -1 do not exist; each gives false.
    EXPECT_FALSE(one->Play("Shoot", 1) || one->Play("Shoot", 2) || one->Play("Shoot", -1));

    // Play goes straight to the state without a transition, so the trigger is still set.
    EXPECT_TRUE(one->IsTriggerSet("Attack") && one->BoolValue("Open") && !other->IsTriggerSet("Attack"));
    EXPECT_EQ(std::tuple(one->FloatValue("Rate"), other->FloatValue("Rate")), std::tuple(5, 2));
    // The normalized time counts whole runs too and is not wrapped to 0.25.
    EXPECT_EQ(std::tuple(one->Status().length, one->Status().normalizedTime), std::tuple(2, 2.25f));
    EXPECT_EQ(one->CurrentClips().at(0)->Name(), "Attack");
    EXPECT_EQ(other->Status().state, "Idle");
    // The state of layer 1 was written as null and therefore plays no clip.
    EXPECT_TRUE(one->CurrentClips(1).empty());

    // An animator that outlives its controller must answer with empty results.
    one->Controller()->DestroyNow();
    EXPECT_TRUE(one->CurrentClips().empty() && one->Status().state.empty());
}

}  // namespace

namespace {

/// Counts the clip events that reach its object.
class FireCounter : public SceneComponent, public IClipEventReceiver {
public:
    void OnClipEvent(const ClipEvent& clipEvent) override { fired.push_back(clipEvent.function); }

    std::vector<std::string> fired;
};

struct AnimatorPlayTest : testing::Test {
    AnimatorPlayTest() {
        counter = gun->AddComponent<FireCounter>();
        barrel = gun->GetTransform().FindChild("Barrel");
    }

    TestContent content{{
        {"builtin/Attack.anim", R"({"events": [{"time": 1, "function": "Fire"}],
            "tracks": {"Barrel": {"position": [[0, 0], [2, [0, 0, 8]]], "active": [[0, true], [1, false]]}}})"},
        {"builtin/Gun.prefab", R"({"children": {"Barrel": {}}, "Animator": {"controller": {
            "parameters": {"Attack": "trigger", "Rate": 2},
            "states": {"Idle": {"clip": {"length": 3, "loop": true}},
                       "Shoot": {"clip": "Attack.anim", "speed": "Rate", "next": "Idle"}},
            "transitions": [{"to": "Shoot", "when": "Attack"}]}}})"},
    }};
    // Members are initialized in the order of their declaration: the content has to exist before
    // the prefab is loaded, and the gun before its animator is looked up. The constructor's body
    // fills in the other two afterwards.
    Ref<SceneObject> gun = BuiltInStore()->Load<SceneObject>("Gun")->Instantiate();
    Ref<Animator> animator = gun->FindComponent<Animator>();
    Ref<FireCounter> counter;
    Ref<Transform> barrel;
};

TEST_F(AnimatorPlayTest, ATriggerPlaysItsStateOnceWithItsEventsAndPoseAndThenTheNextState) {
    animator->SetTrigger("Attack");
    // The transition is taken within this call and the whole step counts for the new state: 0.25 s
    // at rate 2 is 0.5 s of the clip, and 8 * 0.5 / 2 puts the barrel at 2.
    animator->Advance(0.25f);
    EXPECT_EQ(animator->Status().state, "Shoot");
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
    EXPECT_EQ(barrel->LocalPosition(), (Vector3{0, 0, 2})) << "half a second of the clip at twice its speed";
    EXPECT_TRUE(counter->fired.empty());

    // The clip goes from 0.5 to 1.5 s, past both the event and the "active" key at 1 s.
    animator->Advance(0.5f);
    EXPECT_EQ(counter->fired, std::vector<std::string>{"Fire"});
    EXPECT_FALSE(barrel->Owner().IsActive());
    // The clip would now stand at 2.5 s, past its end at 2, so the state's "next" takes over; the
    // event must not fire again on the way.
    animator->Advance(0.5f);
    EXPECT_EQ(animator->Status().state, "Idle");
    EXPECT_EQ(counter->fired.size(), 1u);
    // The length is that of the clip itself, not shortened by the rate of 2; an unknown name gives
    // 0.
    EXPECT_EQ(animator->ClipLength("Attack"), 2);
    EXPECT_EQ(animator->ClipLength("None"), 0);
}

TEST_F(AnimatorPlayTest, ItAdvancesInTheFramesWhileItsObjectIsActive) {
    gun->SetActive(false);
    // The trigger is set while the gun is inactive and has to wait until its frames count again.
    animator->SetTrigger("Attack");
    RunFrames(4);
    EXPECT_EQ(animator->Status().state, "Idle");
    gun->SetActive(true);
    RunFrames(4);
    EXPECT_EQ(animator->Status().state, "Shoot");
    // Rate 2 and the clip's length of 2 s cancel out, so the normalized time equals the seconds of
    // the four active frames.
    EXPECT_FLOAT_EQ(animator->Status().normalizedTime, 4 * TEST_FRAME_SECONDS);
}

}  // namespace
