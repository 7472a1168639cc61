/*
 * Passes ad and SDK requests straight to the host activity, and brings its answers back through a
 * queue. A host callback only packs its arguments into an action; `OnFrame` later takes one action
 * from the front and runs it, which raises the matching event. The queue, the events and the
 * activity reference are static, so the static calls work without an instance, and both
 * `OnDestroy` and the game reset have to clear what would outlive them.
 */
#include "boot/host/sdk_handler.h"

#include <fmt/format.h>

#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "platform/core/process_state.h"
#include "platform/host/host.h"
#include "platform/scene/component_types.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preferences.h"
#include "platform/text/strings.h"
#include "platform/ui/ui_text.h"

namespace {

constexpr std::string_view ACTIVE_TIME_KEY = "SAVE_ACTIVE_TIME_KEY";

const ComponentRegistration<SDKHandler> registration;

/// The field at `index` of a callback's argument; empty when the host sent fewer.
std::string FieldOf(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

// Before `OnCreate` and after `OnDestroy` there is no bound activity, so the current host is used.
// One must exist, as it is dereferenced unchecked.
Host& Activity(const Ref<Host>& bound) {
    return bound ? *bound : *Host::Current();
}

}  // namespace

// A static member, so that its lambda may reach the private statics. The events are dropped too,
// since they may point into game code that the reset ends.
const ResetHook SDKHandler::s_reset(ResetStage::Game, [] {
    OnRewardAdsLoaded = nullptr;
    OnRewardAdsLoadError = nullptr;
    OnRewardAdsPlayError = nullptr;
    OnRewardAdsCompleted = nullptr;
    OnRewardAdsClicked = nullptr;
    s_adsCompletedCache = false;
    s_adsTypeCache = 0;
    s_isOldUser = false;
    s_activeTime = 0;
    s_callbackDispatcher.clear();
    mJavaObject = nullptr;
});

void SDKHandler::OnCreate() {
    Scenes::KeepAcrossLoads(Owner());
    RecordFirstStart();
    mJavaObject = Host::Current();

    // Binds each callback to this object under the name the host uses for it; those strings must
    // match the host's exactly.
    const auto listen = [this](std::string name, void (SDKHandler::*callback)(const std::string&)) {
        Host::Listen(std::move(name), {this, callback});
    };
    listen("OnSdkRewardLoaded", &SDKHandler::OnSdkRewardLoaded);
    listen("OnSdkRewardLoadFail", &SDKHandler::OnSdkRewardLoadFail);
    listen("OnSdkRewardShowFail", &SDKHandler::OnSdkRewardShowFail);
    listen("OnSdkRewardCompleted", &SDKHandler::OnSdkRewardCompleted);
    listen("OnSdkRewardClicked", &SDKHandler::OnSdkRewardClicked);
}

void SDKHandler::OnDestroy() {
    // Events still waiting are dropped and will not be raised.
    s_callbackDispatcher.clear();
    mJavaObject = nullptr;
}

void SDKHandler::RecordFirstStart() {
    s_activeTime = Preferences::GetInt(ACTIVE_TIME_KEY, 0);
    // Zero stands for "nothing recorded". On the first start the flag stays false for the whole
    // run, although the time is saved below; the next start reads that time and sets it.
    s_isOldUser = s_activeTime != 0;
    if (s_isOldUser) return;
    s_activeTime = static_cast<int>(OrvixLogic::CommonMethodStatic::GetTimeStampByUTCTime(WallClock::Local()));
    Preferences::SetInt(ACTIVE_TIME_KEY, s_activeTime);
}

void SDKHandler::OnFrame() {
    if (s_callbackDispatcher.empty()) return;
    // Taken out of the queue before it runs, so an action that queues more or clears the queue
    // cannot destroy itself. Three callbacks arriving together are spread over three frames.
    const Action callback = std::move(s_callbackDispatcher.front());
    s_callbackDispatcher.pop_front();
    callback();
}

bool SDKHandler::HasAdReady(std::string unitId, std::string playId) {
    ODebug::Log("====HasAdReady");
    return Activity(mJavaObject).Ask("hasAdReady", {unitId, playId});
}

void SDKHandler::LoadAd(std::string roleId, std::string unitId, std::string playId) {
    ODebug::Log("====LoadAd");
    Activity(mJavaObject).Call("loadAd", {roleId, unitId, playId});
}

void SDKHandler::ShowAd(std::string unitId, std::string playId) {
    ODebug::Log("====ShowAd: playId " + playId);
    Activity(mJavaObject).Call("showAd", {unitId, playId});
}

bool SDKHandler::joinQQGroup(std::string key) {
    return Activity(mJavaObject).Ask("joinQQGroup", {key});
}

void SDKHandler::Test(int arg) {
    Activity(mJavaObject).Call("Test", {arg});
}

void SDKHandler::OnSdkRewardLoaded([[maybe_unused]] const std::string& unitId) {
    s_callbackDispatcher.push_back([] {
        // The event is tested when the action runs, not when it is queued, so a handler assigned
        // in between is still called. With none assigned the callback is lost.
        if (OnRewardAdsLoaded) OnRewardAdsLoaded();
    });
}

void SDKHandler::OnSdkRewardLoadFail(const std::string& codeMsgPlayId) {
    const std::vector<std::string> fields = Split(codeMsgPlayId, '|');
    // The fields are copied into the action, as it outlives the argument. "3|no fill|p1" gives
    // code "3", msg "no fill" and playId "p1"; "3" alone leaves the other two empty.
    s_callbackDispatcher.push_back([code = FieldOf(fields, 0), msg = FieldOf(fields, 1), playId = FieldOf(fields, 2)] {
        if (OnRewardAdsLoadError) OnRewardAdsLoadError(code, msg, playId);
    });
}

void SDKHandler::OnSdkRewardShowFail(const std::string& codeMsg) {
    const std::vector<std::string> fields = Split(codeMsg, '|');
    s_callbackDispatcher.push_back([code = FieldOf(fields, 0), msg = FieldOf(fields, 1)] {
        if (OnRewardAdsPlayError) OnRewardAdsPlayError(code, msg);
    });
}

void SDKHandler::OnSdkRewardCompleted(const std::string& playId) {
    // Set ahead of the queue, so it can be true some frames before `OnRewardAdsCompleted` runs.
    s_adsCompletedCache = true;
    s_callbackDispatcher.push_back([playId] {
        if (OnRewardAdsCompleted) OnRewardAdsCompleted(playId);
    });
}

void SDKHandler::OnSdkRewardClicked([[maybe_unused]] const std::string& unitId) {
    s_callbackDispatcher.push_back([] {
        if (OnRewardAdsClicked) OnRewardAdsClicked();
    });
}

Routine SDKHandler::SDKInit(Ref<UiText> waitText) {
    m_lastWaitText = std::move(waitText);
    // Makes this a coroutine, so the loading can wait on it like on a longer step.
    co_return;
}
