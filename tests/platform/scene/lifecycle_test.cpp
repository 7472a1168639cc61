/*
 * Specifies when a component's lifecycle calls come, through a Probe that writes each one into a
 * shared string. A test creates objects, runs frames and compares the whole string, so a missing,
 * extra or misplaced call fails it. To act in the middle of a call, a test stores a reaction under
 * that call's text, and the Probe runs it right after noting the call. Later tests use this to
 * destroy, move or load objects while the engine is walking over them.
 */
#include <gmock/gmock.h>

#include "platform/frame/application.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/scenes.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

std::string calls;
std::map<std::string, Action> reactions;  ///< By the call's text, such as "a.frame".

/// Notes its calls, and runs what the test wants done in them.
class Probe : public SceneComponent {
    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroy() override { Note("destroy"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnQuit() override { Note("quit"); }

    void Note(const std::string& what) {
        const std::string call = Name() + "." + what;
        calls += (calls.empty() ? "" : " ") + call;
        // Extracting removes the reaction before it runs, so it runs once, even if it causes
        // further calls or throws. The call is already noted by then.
        if (auto reaction = reactions.extract(call)) reaction.mapped()();
    }
};

class Lifecycle : public testing::Test {
protected:
    Lifecycle() { calls.clear(); }
    // Reactions refer to locals of their test, so one that never ran must not stay for the next.
    ~Lifecycle() override { reactions.clear(); }

    static std::string TakeCalls() { return std::exchange(calls, {}); }

    static Ref<SceneObject> Probed(const Ref<SceneObject>& object) {
        object->AddComponent<Probe>();
        return object;
    }

    // Gets the creation and start calls over with, so that the test sees only what follows.
    static void Settle() {
        RunFrames();
        calls.clear();
    }
};

TEST_F(Lifecycle, CallsComeInOrderAndDestructionWaitsForTheFramesEnd) {
    const auto a = Probed(SceneObject::Create("a"));
    // Creation and enabling come while the component is being added; the start waits for a frame.
    EXPECT_EQ(TakeCalls(), "a.create a.enabled");
    reactions["a.frame"] = [&] { a->Destroy(); };
    RunFrames(2);
    // Destroy only marks the object: its late call still comes, and the last calls follow at the
    // frame's end. The second frame adds nothing.
    EXPECT_EQ(TakeCalls(), "a.start a.frame a.late a.disabled a.destroy");
    EXPECT_FALSE(Exists(a));
}

TEST_F(Lifecycle, AComponentMadeDuringAFrameStartsBeforeItsFirstCall) {
    Probed(SceneObject::Create("a"));
    Settle();
    reactions["a.frame"] = [] { Probed(SceneObject::Create("b")); };
    RunFrames();
    // The new component misses this frame's OnFrame but joins the late calls, and its start comes
    // before them.
    EXPECT_EQ(TakeCalls(), "a.frame b.create b.enabled b.start a.late b.late");
}

TEST_F(Lifecycle, ActivationFollowsTheAncestors) {
    const auto parent = SceneObject::Create("parent");
    parent->SetActive(false);
    const auto a = Probed(parent->CreateChild("a"));
    // A component that was never active gets no creation call, and therefore no destroy call
    // either.
    Probed(parent->CreateChild("never"))->DestroyNow();
    RunFrames();
    EXPECT_EQ(TakeCalls(), "");

    // Without a parent the object is active and gets created. Back under the inactive one it is
    // only disabled, and neither creation nor start is repeated later.
    a->GetTransform().SetParent(nullptr);
    a->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(true);
    RunFrames();
    EXPECT_EQ(TakeCalls(), "a.create a.enabled a.disabled a.enabled a.start a.frame a.late");
}

TEST_F(Lifecycle, AComponentMayDeactivateOrDestroyItsObjectWhileBeingCreated) {
    const auto a = SceneObject::Create("a");
    const auto b = SceneObject::Create("b");
    reactions["a.create"] = [&] { a->SetActive(false); };
    reactions["b.create"] = [&] { b->DestroyNow(); };
    Probed(a);
    Probed(b);
    RunFrames();
    // Neither was enabled, so neither is told that it was disabled. The destroyed one still gets
    // its destroy call, as its creation had begun.
    EXPECT_EQ(TakeCalls(), "a.create b.create b.destroy");
}

TEST_F(Lifecycle, AFailureOrDestructionInTheWalkSkipsNobodyElse) {
    const LogCapture log;
    Probed(SceneObject::Create("a"));
    const auto b = Probed(SceneObject::Create("b"));
    Probed(SceneObject::Create("c"));
    Settle();
    reactions["a.frame"] = [&] {
        // Removes an object whose turn in this walk is still to come, then fails. The walk must
        // skip b, still reach c, and give a its late call.
        b->DestroyNow();
        throw std::runtime_error("failed");
    };
    RunFrames();
    EXPECT_EQ(TakeCalls(), "a.frame b.disabled b.destroy c.frame a.late c.late");
    EXPECT_EQ(FrameLoop::ExceptionCount(), 1);
}

TEST_F(Lifecycle, LastCallsSeeTheWholeTreeAndMayRescueAChild) {
    const auto a = Probed(SceneObject::Create("a"));
    const auto b = Probed(a->CreateChild("b"));
    const auto pooled = Probed(a->CreateChild("pooled"));
    reactions["b.destroy"] = [&] {
        EXPECT_TRUE(Exists(a->FindComponent<Probe>()));
        // The tree is still whole during the last calls, so a child moved out from under the dying
        // parent escapes its destruction.
        pooled->GetTransform().SetParent(nullptr);
    };
    a->DestroyNow();
    EXPECT_FALSE(Exists(b));
    calls.clear();
    RunFrames();
    // The start comes only now because no frame had run before.
    EXPECT_EQ(TakeCalls(), "pooled.start pooled.frame pooled.late");
}

TEST_F(Lifecycle, AChildsLastCallMayDestroyItsParent) {
    const Weak<SceneObject> parent = SceneObject::Create("parent");
    const auto a = Probed(parent.lock()->CreateChild("a"));
    // The parent's destruction meets a child that is already being destroyed. It must finish all
    // the same and leave the child without a parent, not with a dangling one.
    reactions["a.destroy"] = [&] { parent.lock()->DestroyNow(); };
    a->DestroyNow();
    RunFrames();
    EXPECT_TRUE(parent.expired());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}

TEST_F(Lifecycle, ADestroyedComponentStaysReadableUntilItsLastHolderLetsGo) {
    Ref<Probe> probe = SceneObject::Create("a")->AddComponent<Probe>();
    const Weak<SceneObject> object = Share(&probe->Owner());
    probe->GetTransform().SetPosition({1, 2, 3});
    // At double speed a frame of 0.25 counts as 0.5, so the delay of 1 is over after the second
    // frame.
    FrameClock::SetTimeScale(2);
    probe->Owner().DestroyAfter(1);
    RunFrames(1, 0.25f);
    EXPECT_TRUE(Exists(probe));
    RunFrames(1, 0.25f);
    EXPECT_FALSE(Exists(probe));
    RunFrames();

    EXPECT_EQ(probe->GetTransform().Position(), (Vector3{1, 2, 3}));
    // Holding the component kept its object and transform readable; letting go of it frees the
    // object too.
    probe = nullptr;
    EXPECT_TRUE(object.expired());
}

TEST_F(Lifecycle, PauseAndQuitReachActiveObjectsOnce) {
    Probed(SceneObject::Create("a"));
    Probed(SceneObject::Create("off"))->SetActive(false);
    Settle();
    Application::Quitting().Add([] { calls += " signal"; });
    Application::AnnouncePause(true);
    // A pause announced twice is passed on once, and the same holds for quitting.
    Application::AnnouncePause(true);
    Application::AnnouncePause(false);
    Application::AnnounceQuit();
    Application::AnnounceQuit();
    // Objects hear of the quit before the signal's listeners do, and the inactive object hears
    // nothing.
    EXPECT_EQ(TakeCalls(), "a.pause a.resume a.quit signal");
}

TEST_F(Lifecycle, ALoadReplacesAllButWhatIsKept) {
    const auto pattern = Probed(SceneObject::CreateTemplate("new"));
    Probed(SceneObject::Create("old"));
    const auto kept = SceneObject::Create("kept");
    Scenes::KeepAcrossLoads(*kept);
    Scenes::Loaded().Add([](Scene& scene, SceneLoadMode) { calls += " loaded:" + scene.Name(); });
    Settle();
    // All objects of the new scene exist before the first is woken, so a creation call can find
    // those listed after its own.
    reactions["new.create"] = [] { EXPECT_TRUE(Scenes::FindObject("second")); };
    reactions["old.frame"] = [&] { Scenes::Load("Main", {pattern, SceneObject::CreateTemplate("second")}); };

    RunFrames();

    // The load is asked for in the middle of the frame calls, and the scene has changed before the
    // late ones: the old object gets none, while the new one starts and takes part.
    EXPECT_EQ(TakeCalls(), "old.frame old.disabled old.destroy new.create new.enabled loaded:Main new.start new.late");
    EXPECT_TRUE(Exists(kept));
    EXPECT_EQ(Scenes::Current().Name(), "Main");
}

TEST_F(Lifecycle, AnAddedSceneIsUnloadedAlone) {
    const auto first = SceneObject::Create("first");
    Scenes::Load("Map", {SceneObject::CreateTemplate("map")}, SceneLoadMode::Add);
    const auto map = Scenes::FindObject("map");
    // Made after the scene was added, yet not part of it, so unloading leaves this object alone.
    const auto later = SceneObject::Create("later");
    ASSERT_TRUE(map);

    EXPECT_TRUE(Scenes::Unload("Map"));
    // The scene is gone by now, and a second unload reports that instead of failing.
    EXPECT_FALSE(Scenes::Unload("Map"));
    EXPECT_FALSE(Exists(map));
    EXPECT_TRUE(Exists(first) && Exists(later));
}

}  // namespace
