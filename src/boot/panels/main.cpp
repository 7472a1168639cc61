/*
 * Runs the boot update and then moves on to the next scene. OnCreate finds the widgets, OnStart
 * hooks the update manager and starts a pass, and OnFrame drives that pass, whose state changes
 * and errors come back as calls that write the text. The end state reads the bundle index, and
 * when that succeeds a routine loads the scene after a delay.
 */
#include "boot/panels/main.h"

#include <fmt/format.h>

#include "boot/boot_settings.h"
#include "boot/panels/boot_housekeeping.h"
#include "boot/panels/update_pass.h"
#include "boot/update/auto_update_mgr.h"
#include "platform/core/log_sink.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/component_types.h"
#include "platform/scene/scenes.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "resources/resource_mgr.h"

using AutoUpdate::AutoUpdateErrorType;
using AutoUpdate::AutoUpdateMgr;
using AutoUpdate::AutoUpdateState;

namespace {

const ComponentRegistration<Main> registration;

constexpr std::string_view NEXT_SCENE = "first";
constexpr float NEXT_SCENE_DELAY = 2;  ///< Seconds of scaled time.

/// A child of the controller's own object by that name; else any active object of it, or else a root of it, which the
/// content may have switched off.
Ref<SceneObject> FindBootObject(Transform& own, std::string_view name) {
    // An own child wins over an object of the same name elsewhere in the scenes.
    if (const Ref<Transform> child = own.FindChild(name)) return Share(&child->Owner());
    Ref<SceneObject> found = Scenes::FindObject(name);
    // The roots are searched only when the search by name found nothing. The loop runs to its end,
    // so among several roots of that name the last one counts.
    for (const Ref<SceneObject>& root : found ? std::vector<Ref<SceneObject>>() : Scenes::Roots()) {
        if (root->Name() == name) found = root;
    }
    if (!found) throw std::runtime_error(fmt::format("The boot controller finds no object {}", name));
    return found;
}

template <class T>
Ref<T> FindBootPart(Transform& own, std::string_view name) {
    // A missing object or a wrong kind throws here, at start-up, which is why the rest of the
    // controller uses its widgets without null checks.
    Ref<T> part = FindBootObject(own, name)->FindComponent<T>();
    if (!part) throw std::runtime_error(fmt::format("The boot controller's object {} has the wrong kind", name));
    return part;
}

}  // namespace

void Main::OnCreate() {
    Scenes::KeepAcrossLoads(CachedSceneObject());
    updateText = FindBootPart<UiText>(CachedTransform(), "Message");
    totalText = FindBootPart<UiText>(CachedTransform(), "Total");
    updateSlider = FindBootPart<UiSlider>(CachedTransform(), "Slider");
    m_SvrSelector = FindBootObject(CachedTransform(), "SvrSelector");
    // The server panel stays hidden until EndPass shows it.
    m_SvrSelector->SetActive(false);
    m_sUrlPath = BootSettings::CdnRoot();
    m_housekeeping = Make<BootHousekeeping>();
}

void Main::OnDestroy() {
    m_housekeeping = nullptr;
}

void Main::OnStart() {
    AutoUpdateMgr& updates = AutoUpdateMgr::Instance();
    // Both handlers are set before the pass starts, so that its first state change is not missed.
    updates.OnStateChanged = {this, &Main::StateChanged};
    updates.OnError = {this, &Main::OnAutoUpdateError};
    StartPass();
}

void Main::StartPass() {
    // Each pass sets the clock anew, so the time shown at the end covers the last pass and not the
    // failed ones before it.
    m_StartTimer = FrameClock::RealTime();
    AutoUpdateMgr::Instance().StartAutoUpdate(m_sUrlPath, UPDATE_CONNECT_TIME_OUT, UPDATE_FILE_BUFFER);
}

void Main::OnFrame() {
    AutoUpdateMgr& updates = AutoUpdateMgr::Instance();
    // This can run StateChanged as far as EndPass, which switches this object off, so the activity
    // check has to come after it.
    updates.Update();
    if (!CachedSceneObject().IsActiveInScene()) return;  // The pass has just ended.

    const float progress = ProgressOf(updates);
    updateSlider->SetValue(progress);
    // Until something has been downloaded the total keeps its earlier text.
    if (progress > 0 && updates.CurDownM() > 0) totalText->SetText(MegabytesOf(updates));
}

void Main::AppendText(std::string_view line) {
    updateText->SetText(updateText->Text() + std::string(line));
}

void Main::StateChanged(AutoUpdateState state) {
    LogSink::Info(fmt::format("AutoUpdate ChangeState: {}", static_cast<int>(state)));
    switch (state) {
        // This state replaces the text, while the other states that write add a line to it.
        case AutoUpdateState::auPrepare: return updateText->SetText("准备更新\n");
        case AutoUpdateState::auCheckVersionReq: return AppendText("检查版本信息\n");
        case AutoUpdateState::auGetZipVerReq: return AppendText("Zip版本信息\n");
        case AutoUpdateState::auGetResZipReq: return AppendText("Zip下载\n");
        case AutoUpdateState::auGetResListReq: return AppendText("检查资源列表\n");
        case AutoUpdateState::auUnZipRes: return AppendText("解压\n");
        case AutoUpdateState::auUpdateFileProcess: return AppendText("正在下载更新文件\n......\n");
        case AutoUpdateState::auFinished:
            // The cast drops the fraction, so 12.9 seconds are shown as 12.
            AppendText(fmt::format("下载耗时：{}秒\n", static_cast<int>(FrameClock::RealTime() - m_StartTimer)));
            ResourceMgr::Instance().AutoUpdateClear();
            return AppendText("更新完成\n");
        case AutoUpdateState::auEnd: EndPass(); return AppendText("进入游戏\n");
    }
}

void Main::EndPass() {
    ResourceMgr::Instance().LoadConfigs({this, &Main::OnResLoad}, nullptr, false);
    CachedSceneObject().SetActive(false);
    m_SvrSelector->SetActive(true);
}

void Main::OnAutoUpdateError(AutoUpdateErrorType errType, int code) {
    AppendText(fmt::format("更新错误，错误类型={}，错误代码={}，请重启游戏！\n", AutoUpdate::NameOf(errType), code));
    StartPass();
}

void Main::OnResLoad(bool isFinished) {
    if (isFinished) StartLoad();
}

void Main::StartLoad() {
    StartRoutine(LoadScene());
}

Routine Main::LoadScene() {
    co_await Wait::Seconds(NEXT_SCENE_DELAY);
    ResourceMgr::Instance().LoadScene(std::string(NEXT_SCENE), false);
}
