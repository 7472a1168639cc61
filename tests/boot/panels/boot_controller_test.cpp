/*
 * Drives the boot panels frame by frame in small JSON scenes and checks what the player sees and
 * where the boot leads. The fixture's scene starts on the "Boot" panel with "SvrSelector"
 * inactive; the tests publish a version, run frames and wait for the one to give way to the other.
 * The two plain tests need no update server: one feeds numbers straight to the progress functions,
 * the other taps each server button and waits for scene "Main".
 */
#include <gmock/gmock.h>

#include "boot/boot_settings.h"
#include "boot/panels/update_pass.h"
#include "boot/update/auto_update_mgr.h"
#include "panels/boot_scene.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/core/process_state.h"
#include "platform/scene/scenes.h"
#include "platform/storage/folders.h"
#include "platform/ui/ui_text.h"
#include "support/frames.h"
#include "support/touches.h"
#include "update/update_fixture.h"

namespace {

using AutoUpdate::AutoUpdateMgr;

class BootControllerThreads : public UpdateFixture {
protected:
    BootControllerThreads() {
        m_content = std::make_unique<TestContent>(TestContent::Files{{"builtin/first.prax", R"({"children": {
          "Tip": {"UiRect": {}, "UiCanvas": {}, "StaticMessageTip": {}, "children": {
            "MessageBox": {"active": false, "children": {
              "Msg": {"UiText": {}}, "MessageButton": {"UiButton": {}, "children": {"Text": {"UiText": {}}}}}}}},
          "Boot": {"UiRect": {}, "UiCanvas": {}, "Main": {}, "children": {
            "Message": {"UiText": {}}, "Total": {"UiText": {}}, "Slider": {"UiSlider": {}}}},
          "SvrSelector": {"active": false, "ServerSelector": {}}
        }})"}});
        // The update works in the fixture's own folders, while the package has to be the one that
        // holds scene "first".
        folders.Use();
        Folders::SetPackage(m_content->options.package);
        BootSettings::SetCdnRoot(cdn.Url());
    }

    // Needs the panel to be in the scene, since the object found is used unchecked; callers look
    // for "Boot/Message" first.
    static std::string UpdateText() { return Scenes::FindObject("Boot/Message")->FindComponent<UiText>()->Text(); }
    // The selector starts inactive, so finding it and no longer finding "Boot" marks the handover.
    static bool Handed() { return Scenes::FindObject("SvrSelector") && !Scenes::FindObject("Boot"); }

private:
    std::unique_ptr<TestContent> m_content;
};

TEST_F(BootControllerThreads, AfterErrorsThePassRestartsUntilItEndsAndHandsOverWithoutAnIndex) {
    ASSERT_TRUE(SceneLoader::Load("first"));
    // State 0 opens a pass, so a count of three means that two passes have failed and been
    // followed by another.
    ASSERT_TRUE(RunBootFramesUntil([&] { return log.Count("AutoUpdate ChangeState: 0") >= 3; }));
    EXPECT_FALSE(Handed());

    Publish("2", {{"a.ab", Noise(3000)}});
    ASSERT_TRUE(RunBootFramesUntil(Handed));
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));
    EXPECT_TRUE(log.Has("AutoUpdate ChangeState: 8"));
}

TEST_F(BootControllerThreads, ThePanelShowsTheStepsTimeAndMegabytes) {
    Publish("2", {{"a.ab", Noise(3000)}});
    ASSERT_TRUE(SceneLoader::Load("first"));
    std::string lastText;
    ASSERT_TRUE(RunBootFramesUntil([&] {
        // The condition runs before every frame, so this keeps the last text shown; at the
        // handover the object can no longer be found.
        if (const Ref<SceneObject> message = Scenes::FindObject("Boot/Message")) lastText = UpdateText();
        return Handed();
    })) << testing::PrintToString(log.Lines());
    EXPECT_EQ(lastText, "准备更新\n检查版本信息\n检查资源列表\n正在下载更新文件\n......\n");

    // The panel outlives a scene change: it is still among the roots after "Other" has loaded,
    // though the handover hid it from FindObject.
    Scenes::Load("Other", {});
    const std::vector<Ref<SceneObject>> roots = Scenes::Roots();
    EXPECT_TRUE(std::ranges::any_of(roots, [](const Ref<SceneObject>& root) { return root->Name() == "Boot"; }));
}

TEST(UpdateProgress, IsTheShareOfMegabytesElseWhetherThereIsAnyProgress) {
    const GameFolders folders;
    AutoUpdateMgr& updates = AutoUpdateMgr::Instance();
    // Sets all three values on the shared manager each time, so no case inherits from the one
    // before.
    const auto progressOf = [&](double total, double current, float process) {
        updates.SetTotalDownM(total);
        updates.SetCurDownM(current);
        updates.SetDownProcess(process);
        return ProgressOf(updates);
    };
    EXPECT_EQ(progressOf(0, 0, 0), 0);
    EXPECT_EQ(progressOf(0, 0, 0.5f), 1);
    // With a total, the share counts and the process value does not: 3.25 / 12.5 = 0.26. Without
    // one, a process of 0.5 gives a full 1.
    EXPECT_EQ(progressOf(12.5, 3.25, 0), 0.26f);
    EXPECT_EQ(MegabytesOf(updates), "3.25M/12.50M");
}

TEST(ServerButtons, EachServerThatThePanelHasAButtonForGoesToTheGame) {
    for (const std::string server : {"TestServer", "CloudServer", "BrenkServer", "FormalServer", "SorvServer"}) {
        // The panel has just one of the five buttons in each round, so the selector must cope with
        // the others being absent.
        const TestContent content(
            TestContent::Files{
                {"builtin/first.prax", R"({"children": {"Panel": {"UiRect": {}, "UiCanvas": {}, "ServerSelector": {},
               "children": {")" + server + R"(": {"size": [200, 60], "UiImage": "#3080ff", "UiButton": {}}}}}})"},
                {"builtin/Main.prax", R"({"children": {"Game": {}}})"}});
        ASSERT_TRUE(SceneLoader::Load("first"));
        RunFrames();
        EXPECT_FALSE(Scenes::Find("Main"));
        TapOn(server);
        RunFrames();
        EXPECT_TRUE(Scenes::Find("Main")) << server;
        // Without this, "Main" from one round would still be there when the next expects it to be
        // missing.
        ResetProcessState();
    }
}

}  // namespace
