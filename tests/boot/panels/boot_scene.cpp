/*
 * Supplies what the boot tests share: a scene in JSON, a loop that runs frames until something
 * holds, and a look at the message box. A test keeps the content from BootContent alive, loads
 * "first" from it and then waits with RunBootFramesUntil, often with BoxShows as the check that
 * follows.
 */
#include "panels/boot_scene.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "framework/common_method_static.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/scenes.h"
#include "platform/ui/ui_text.h"

namespace {

// The names and nesting are what the boot code and the tests look objects up by, as in
// "MessageBox/Msg". "{ENV}" is a placeholder that BootContent fills in.
constexpr std::string_view FIRST_SCENE = R"({"children": {
  "MessageTip": {"UiRect": {}, "UiCanvas": {"order": 1}, "StaticMessageTip": {}, "children": {
    "MessageBox": {"active": false, "anchor": "fill", "UiImage": "#000000", "children": {
      "Msg": {"size": [300, 100], "UiText": {}},
      "MessageButton": {"size": [200, 60], "position": [0, -100], "UiImage": "#3080ff", "UiButton": {},
        "children": {"Text": {"anchor": "fill", "UiText": {}}}}}}}},
  "SDK": {"SDKHandler": {}},
  "Selector": {"UiRect": {}, "UiCanvas": {},
    "OrvixStatic.OrvixServerSelector": {"env": "{ENV}", "messageTip": "MessageTip", "sdkHandler": "SDK"},
    "children": {
      "WaitText": {"UiText": {}},
      "UpdateProgress": {"anchor": "fill", "children": {
        "UpdateText": {"UiText": {}},
        "Slider": {"active": false, "size": [400, 20], "UiSlider": "./Fill Area/Fill", "children": {
          "Fill Area": {"anchor": "fill", "children": {
            "Fill": {"UiImage": {}, "children": {"LoadingHeadPos": {"anchor": "right"}}}}},
          "LoadingMan": {"size": [20, 20]},
          "TotalText": {"UiText": {}}}}}},
      "LoadingProgress": {"active": false, "anchor": "fill", "children": {
        "Slider": {"size": [400, 20], "UiSlider": "./Fill Area/Fill", "children": {
          "Fill Area": {"anchor": "fill", "children": {
            "Fill": {"UiImage": {}, "children": {"LoadingHeadPos": {"anchor": "right"}}}}},
          "LoadingMan": {"size": [20, 20]},
          "LoadingText": {"UiText": {}}}},
        "NoticeText": {"UiText": {}}}}}}
}})";

}  // namespace

std::unique_ptr<TestContent> BootContent(std::string_view env) {
    std::string scene(FIRST_SCENE);
    // The 5 is the length of "{ENV}", which must occur in the scene text, or replace throws.
    scene.replace(scene.find("{ENV}"), 5, env);
    return std::make_unique<TestContent>(
        TestContent::Files{{"builtin/first.prax", scene}, {"builtin/Main.prax", R"({"children": {"Game": {}}})"}});
}

bool RunBootFramesUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Checked before the frame, so a condition that already holds costs no frame.
        if (condition()) return true;
        FrameLoop::RunFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last frame may have fulfilled the condition, and with maxFrames at 0 this is the only
    // check.
    return condition();
}

bool BoxShows(int textId) {
    // Null while the box is inactive, which reads as not showing the text.
    const Ref<SceneObject> message = Scenes::FindObject("MessageBox/Msg");
    return message && message->FindComponent<UiText>()->Text() == OrvixLogic::CommonMethodStatic::GetStr(textId);
}
