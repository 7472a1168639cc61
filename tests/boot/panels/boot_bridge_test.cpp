/*
 * Boots a small scene from a description given in the fixture and checks the message box, the
 * timers, the host callbacks and the consent panel. Boot loads the scene and runs frames, after
 * which the tests act through taps, host messages and further frames. Preferences and static
 * values outlast the scene, so unloading it and booting again plays the part of a later start.
 */
#include <gmock/gmock.h>

#include "boot/host/sdk_handler.h"
#include "boot/panels/static_message_tip.h"
#include "framework/timers/timer_manager.h"
#include "framework/timers/timer_mgr.h"
#include "panels/boot_scene.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/host/host.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_text.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/touches.h"

namespace {

using testing::ElementsAre;

// An empty object that serves only as the owner of a frame task.
struct TimerOwner : Object {};

class BootBridge : public testing::Test {
protected:
    BootBridge() {
        // MessageBox and Start begin inactive, and FindObject does not return inactive objects.
        // Finding one of them later therefore shows that it has been switched on, and not finding
        // it that it is hidden.
        m_content = std::make_unique<TestContent>(TestContent::Files{{"builtin/first.prax", R"({"children": {
          "Tip": {"UiRect": {}, "UiCanvas": {}, "StaticMessageTip": {}, "children": {
            "MessageBox": {"active": false, "anchor": "fill", "UiImage": "#000000", "children": {
              "Msg": {"UiText": {}},
              "MessageButton": {"size": [200, 60], "UiImage": "#3080ff", "UiButton": {},
                "children": {"Text": {"anchor": "fill", "UiText": {}}}}}}}},
          "SDK": {"SDKHandler": {}},
          "Start": {"active": false},
          "Consent": {"UiRect": {}, "UiCanvas": {"order": -1},
            "StartPermissionCheckPanel": {"startGamePanel": "Start", "agreeButton": "./Agree"},
            "children": {"Agree": {"size": [100, 100], "position": [0, 300], "UiImage": "#ffffff", "UiButton": {}}}}
        }})"}});
    }

    // An ASSERT needs a function that returns void, and a failure here leaves only Boot: the
    // calling test goes on.
    static void Boot() {
        ASSERT_TRUE(SceneLoader::Load("first"));
        RunFrames();
    }

    // Looked up afresh on each call, since a reference kept from an earlier boot could point to a
    // component of an unloaded scene.
    static Ref<StaticMessageTip> Tip() { return Scenes::FindComponent<StaticMessageTip>(); }
    static Ref<SDKHandler> Handler() { return Scenes::FindComponent<SDKHandler>(); }

private:
    std::unique_ptr<TestContent> m_content;
};

TEST_F(BootBridge, TheBoxCallsOnlyItsLatestActionOnceAndForgetsOneThatItsActionSets) {
    Boot();
    std::vector<std::string> calls;
    Tip()->ShowMessageBox("first", [&] { calls.push_back("first"); });
    // A second call while the box is open replaces both the text and the action, so the first
    // action is never run.
    Tip()->ShowMessageBox("second", [&] { calls.push_back("second"); });
    EXPECT_EQ(Scenes::FindObject("MessageBox/Msg")->FindComponent<UiText>()->Text(), "second");
    // No caption was passed, so this is the button's default text.
    EXPECT_EQ(Scenes::FindObject("MessageButton/Text")->FindComponent<UiText>()->Text(), "确定");
    TapOn("MessageBox/MessageButton");
    EXPECT_THAT(calls, ElementsAre("second"));
    EXPECT_FALSE(Scenes::FindObject("MessageBox"));

    // The action opens the box again while it is itself being run. The second tap must not call
    // the action set that way, so code that needs a follow-up question cannot set its action from
    // within the first one.
    Tip()->ShowMessageBox("again", [&] {
        calls.push_back("again");
        Tip()->ShowMessageBox("from the action", [&] { calls.push_back("never"); });
    });
    TapOn("MessageBox/MessageButton");
    TapOn("MessageBox/MessageButton");
    EXPECT_THAT(calls, ElementsAre("second", "again"));
}

TEST_F(BootBridge, TheBoxOutlastsTheSceneAndTicksEveryTimerOnceAFrame) {
    Boot();
    int frameTimer = 0;
    int realTimer = 0;
    int viewTimer = 0;
    const Ref<ITimer> scaled = TimerMgr::Instance().EveryFrame([&](Timer&, float) { ++frameTimer; }, false);
    const Ref<ITimer> unscaled = TimerMgr::Instance().EveryFrame([&](Timer&, float) { ++realTimer; }, true);
    // The frame task is given a raw pointer to this owner, so the reference has to live until the
    // last frame of the test.
    const Ref<TimerOwner> owner = Make<TimerOwner>();
    InnerTimerHelper::AddFrameTask(TimerManager::Instance(), 1, -1, {owner.get(), [&](int) { ++viewTimer; }},
                                   owner.get());

    Scenes::Load("Other", {});
    RunFrames();
    // The counts are taken after the scene change, so whatever ran during the load does not
    // matter. Three frames must then add exactly 3 to each: a second driver left over from the
    // load would add 6, and a lost one 0.
    const std::array before = {frameTimer, realTimer, viewTimer};
    RunFrames(3);
    EXPECT_TRUE(Tip());
    EXPECT_THAT((std::array{frameTimer, realTimer, viewTimer}),
                ElementsAre(before[0] + 3, before[1] + 3, before[2] + 3));
}

TEST_F(BootBridge, TheFirstStartIsRecordedOnce) {
    Boot();
    EXPECT_FALSE(SDKHandler::IsOldUser());
    const int firstStart = SDKHandler::ActiveTime();
    EXPECT_GT(firstStart, 0);
    EXPECT_EQ(Preferences::GetInt("SAVE_ACTIVE_TIME_KEY"), firstStart);

    Scenes::Unload("first");
    // This static outlasts the unloaded scene, so it is put back by hand before the second boot.
    SDKHandler::s_adsCompletedCache = false;
    // A value that the clock would not give: if the second boot recorded its start again, 12345
    // would be overwritten and the last check would fail.
    Preferences::SetInt("SAVE_ACTIVE_TIME_KEY", 12345);
    Boot();
    EXPECT_TRUE(SDKHandler::IsOldUser());
    EXPECT_EQ(SDKHandler::ActiveTime(), 12345);
}

TEST_F(BootBridge, HostCallbacksRunOneAFrameInOrderWithMissingFieldsEmpty) {
    Boot();
    std::vector<std::string> events;
    SDKHandler::OnRewardAdsLoadError = [&](std::string code, std::string msg, std::string playId) {
        events.push_back(fmt::format("load error {}/{}/{}", code, msg, playId));
    };
    SDKHandler::OnRewardAdsPlayError = [&](std::string code, std::string msg) {
        events.push_back(fmt::format("play error {}/{}", code, msg));
    };
    SDKHandler::OnRewardAdsLoaded = [&] { events.push_back("loaded"); };

    // Fields are split at the bar. "9" has no second field, so the message arrives empty, and "||"
    // gives three empty fields.
    Host::SendCallback("OnSdkRewardLoadFail", "7|no fill|p1");
    Host::SendCallback("OnSdkRewardShowFail", "9");
    Host::SendCallback("OnSdkRewardLoaded", "unit");
    Host::SendCallback("OnSdkRewardCompleted", "p2");
    Host::SendCallback("OnSdkRewardLoadFail", "||");
    RunFrames();
    // The completed message was sent fourth, yet its flag is already up after one frame, while the
    // events have only reached the first message.
    EXPECT_TRUE(SDKHandler::s_adsCompletedCache);
    EXPECT_THAT(events, ElementsAre("load error 7/no fill/p1"));
    // Four more frames deal with the other four messages. The completed one has no handler here,
    // so five messages leave four events.
    RunFrames(4);
    EXPECT_THAT(events, ElementsAre("load error 7/no fill/p1", "play error 9/", "loaded", "load error //"));
}

TEST_F(BootBridge, ConsentIsAskedOnceAndThenGivenAtEveryStart) {
    // Capturing starts before the first boot and covers both, so the counts below are totals over
    // the two starts.
    const LogCapture log;
    Boot();
    EXPECT_TRUE(Scenes::FindObject("Consent"));
    EXPECT_FALSE(Scenes::FindObject("Start"));
    // Nothing is started in the host until the user has agreed.
    EXPECT_FALSE(log.Has("startSdkInit"));
    TapOn("Agree");
    EXPECT_EQ(log.Count("Host: startSdkInit()"), 1);
    EXPECT_FALSE(Scenes::FindObject("Consent"));
    EXPECT_TRUE(Scenes::FindObject("Start"));
    EXPECT_EQ(Preferences::GetInt("GOT_PERMISSION_SIGN"), 1);

    // The stored consent survives the unload. The second boot therefore skips the panel, goes
    // straight to Start and calls the host again, which brings the total to 2.
    Scenes::Unload("first");
    Boot();
    EXPECT_EQ(log.Count("Host: startSdkInit()"), 2);
    EXPECT_FALSE(Scenes::FindObject("Consent"));
    EXPECT_TRUE(Scenes::FindObject("Start"));
}

}  // namespace
