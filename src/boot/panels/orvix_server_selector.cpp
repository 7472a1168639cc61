/*
 * Takes the player from the server list to the game scene. OnStart fetches the list, HandleHttp
 * checks the reply and OnGetServerInfo picks an entry, where the path splits: a client that is too
 * old gets a box that quits, an environment without hot update loads at once, and otherwise a
 * HotUpdate runs first, ticked by OnFrame. Both loading paths meet in StartLoadRes, whose routine
 * loads the configuration in steps and enters the game. The chosen entry stays in static state,
 * from which GetGlobalNoticeContent reads.
 */
#include "boot/panels/orvix_server_selector.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "boot/boot_settings.h"
#include "boot/host/sdk_handler.h"
#include "boot/panels/boot_housekeeping.h"
#include "boot/panels/panel_parts.h"
#include "boot/panels/static_message_tip.h"
#include "boot/panels/update_pass.h"
#include "boot/update/auto_update_mgr.h"
#include "config/names/name_config.h"
#include "config/names/taboo_manager.h"
#include "config/tables/config_manager.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "hotupdate/hot_mgr.h"
#include "platform/core/log_sink.h"
#include "platform/frame/application.h"
#include "platform/frame/frame_clock.h"
#include "platform/host/host.h"
#include "platform/net/http_fetch.h"
#include "platform/scene/component_types.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scenes.h"
#include "platform/text/number_text.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "resources/resource_mgr.h"

using AutoUpdate::AutoUpdateErrorType;
using AutoUpdate::AutoUpdateMgr;
using AutoUpdate::AutoUpdateState;
using nlohmann::ordered_json;
using OrvixLogic::CommonMethodStatic;

namespace OrvixStatic {
namespace {

const ComponentRegistration<OrvixServerSelector> registration;

constexpr std::string_view GAME_SCENE = "Main";
// Steps in percent points. This one and the next two add up to 15 + 7 + 8 = 30, which leaves 70 of
// the 100 for the calls that LoadAllConfig makes.
constexpr float LOADING_START = 15;
constexpr float LOADING_NAME_RULES = 7;
constexpr float LOADING_TABOO_WORDS = 8;
constexpr float FULL_PERCENT = 100;

/// The text of a member that must be there; nothing when it is missing or no text.
std::optional<std::string> TextOf(const ordered_json& entry, std::string_view key) {
    // An entry that is no object counts as one that lacks the key.
    const auto found = entry.is_object() ? entry.find(key) : entry.end();
    if (found == entry.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

/// A whole number, as a number or as decimal text.
std::optional<int> IntOf(const ordered_json& entry, std::string_view key) {
    const auto found = entry.is_object() ? entry.find(key) : entry.end();
    if (found == entry.end()) return std::nullopt;
    // The text "12" and the number 12 both give 12. The number 12.0 gives nothing, because JSON
    // numbers with a fraction part are not held as integers.
    if (found->is_string()) return TryParseNumber<int>(found->get_ref<const std::string&>());
    if (!found->is_number_integer()) return std::nullopt;
    const std::int64_t number = found->get<std::int64_t>();
    // The number is read in 64 bits first, so that one too large for an int is turned away instead
    // of being cut: 3000000000 gives nothing.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
}

/// The entries of the list; those of an object are its members' values, in order.
std::vector<ordered_json> EntriesOf(const ordered_json& document) {
    std::vector<ordered_json> entries;
    for (const ordered_json& entry : document) {
        entries.push_back(entry);
    }
    return entries;
}

/// The text without a leading byte-order mark, of either byte order.
std::string_view WithoutByteOrderMark(std::string_view text) {
    for (const std::string_view mark : {"\xEF\xBB\xBF", "\xEF\xBF\xBE"}) {
        // At most one mark is taken off, as the first match returns.
        if (text.starts_with(mark)) return text.substr(mark.size());
    }
    return text;
}

void MoveTo(const Ref<Transform>& icon, const Ref<Transform>& head) {
    // Either part may be null, and then the icon stays where it is.
    if (icon && head) icon->SetPosition(head->Position());
}

}  // namespace

// The static members outlive a selector, so they are put back here. The game id is 0 only until
// the next selector is constructed.
const ResetHook OrvixServerSelector::s_reset(ResetStage::Game, [] {
    s_iCurVersion = CLIENT_VERSION;
    s_gameId = 0;
    s_curServerInfo.clear();
    s_serverListFilePath.clear();
});

OrvixServerSelector::OrvixServerSelector() {
    const std::string& baseUrl = BootSettings::BaseUrl();
    // Local is the one environment here without hot update. It shares its platform name with
    // AndroidB, so both pick the same entry of the server list.
    m_envMap.emplace(Env::Local, EnvData(false, "androidZelB", baseUrl));
    m_envMap.emplace(Env::AndroidA, EnvData(true, "androidZelA", baseUrl));
    m_envMap.emplace(Env::AndroidB, EnvData(true, "androidZelB", baseUrl));
    m_envMap.emplace(Env::AndroidC, EnvData(true, "androidZelC", baseUrl));
    m_envMap.emplace(Env::AndroidD, EnvData(true, "androidZelD", baseUrl));
    m_envMap.emplace(Env::IosA, EnvData(true, "iosZelA", baseUrl));
    m_envMap.emplace(Env::IosB, EnvData(true, "iosZelB", baseUrl));
    s_gameId = BootSettings::GameId();
}

void OrvixServerSelector::DescribeFields(FieldVisitor& fields) {
    fields.Field("env", m_env, {"Local", "AndroidA", "AndroidB", "AndroidC", "AndroidD", "IosA", "IosB"});
    fields.Field("messageTip", m_messageTip);
    fields.Field("sdkHandler", m_sdkHandler);
}

void OrvixServerSelector::OnCreate() {
    Transform& panel = GetTransform();
    m_updateProgress = FindPanelPart<SceneObject>(panel, "UpdateProgress");
    m_loadingProgress = FindPanelPart<SceneObject>(panel, "LoadingProgress");
    m_loadingSlider = FindPanelPart<UiSlider>(panel, "LoadingProgress/Slider");
    m_loadingText = FindPanelPart<UiText>(panel, "LoadingProgress/Slider/LoadingText");
    m_loadingTipsTxt = FindPanelPart<UiText>(panel, "LoadingProgress/NoticeText");
    m_waitingText = FindPanelPart<UiText>(panel, "WaitText");
    m_loadingHead = FindPanelPart<Transform>(panel, "LoadingProgress/Slider/Fill Area/Fill/LoadingHeadPos");
    m_loadingManIcon = FindPanelPart<Transform>(panel, "LoadingProgress/Slider/LoadingMan");
    m_loadingTipsTxt->SetText(CommonMethodStatic::GetStr(1011));
    m_waitingText->SetText(CommonMethodStatic::GetStr(1014));
    m_housekeeping = Make<BootHousekeeping>();
}

void OrvixServerSelector::OnDestroy() {
    m_housekeeping = nullptr;
}

void OrvixServerSelector::OnStart() {
    GetServerInfo();
}

void OrvixServerSelector::OnFrame() {
    // Null until OnGetServerInfo chooses the path with hot update.
    if (m_hotUpdate) m_hotUpdate->Update();
}

const OrvixServerSelector::EnvData& OrvixServerSelector::CurrentEnv() const {
    const auto found = m_envMap.find(m_env);
    // Throwing here lets the callers use the result unchecked. The reference points into the map,
    // so it lasts as long as the selector.
    if (found == m_envMap.end()) throw std::out_of_range(fmt::format("No environment {}", static_cast<int>(m_env)));
    return found->second;
}

std::string OrvixServerSelector::getServerInfoURL() const {
    // Nothing is put between the two parts, so a separator has to come from one of them.
    return CurrentEnv().m_sBaseUrl + std::string(SERVER_LIST_NAME);
}

void OrvixServerSelector::GetServerInfo() {
    HttpFetch::Get(getServerInfoURL(), {this, &OrvixServerSelector::HandleHttp});
}

// A reply that cannot be used ends in the retry box, whose action fetches the list again, so the
// player may retry as often as needed.
void OrvixServerSelector::HandleHttp(HttpFetch* request, const HttpReply* response) {
    if (!request || !response) {
        ODebug::LogError("request/response is null");
        return ShowRetryBox();
    }
    switch (request->State()) {
        // Not an outcome yet, so neither the text nor the box is touched.
        case HttpFetchState::Running: return;
        case HttpFetchState::Finished: break;
        default: ODebug::LogError(response->text); return ShowRetryBox();
    }

    // The next check looks at the first character, so a byte-order mark left in place would make
    // good JSON look like none.
    const std::string_view text = WithoutByteOrderMark(response->text);
    // An HTML page, which starts with '<', is caught here before the parser sees it. Both a list
    // and an object pass, since EntriesOf can read either.
    if (!text.starts_with('[') && !text.starts_with('{')) {
        ODebug::LogError(fmt::format("The server list is no JSON: {}", text));
        return ShowRetryBox();
    }
    m_waitingText->SetText("");
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value,
    // which is tested next.
    const ordered_json document = ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        ODebug::LogError(fmt::format("The server list is broken JSON: {}", text));
        return ShowRetryBox();
    }
    OnGetServerInfo(document);
}

void OrvixServerSelector::ShowRetryBox() {
    ShowMessageBox(CommonMethodStatic::GetStr(BOX_NETWORK_ERROR), {this, &OrvixServerSelector::GetServerInfo});
}

void OrvixServerSelector::OnGetServerInfo(const ordered_json& document) {
    const std::vector<ordered_json> entries = EntriesOf(document);
    if (entries.empty()) {
        ODebug::LogError("The server list has no entry");
        return ShowRetryBox();
    }
    const std::string& platform = CurrentEnv().m_sPlatform;
    // An entry without a platform name yields no text and so matches nothing. When no entry
    // matches, the first one serves: for "iosZelA", a list that holds only "androidZelA" and
    // "androidZelB" gives the entry of "androidZelA".
    const auto matching = std::find_if(entries.begin(), entries.end(), [&](const ordered_json& entry) {
        return TextOf(entry, "platform_name") == platform;
    });
    const ordered_json& entry = matching == entries.end() ? entries.front() : *matching;

    const std::optional<std::string> fileUrl = TextOf(entry, "file_url");
    const std::optional<std::string> hotfixUrl = TextOf(entry, "hotfix_url");
    const std::optional<int> lowestVersion = IntOf(entry, "check_version");
    if (!fileUrl || !hotfixUrl || !lowestVersion) {
        ODebug::LogError(fmt::format(
            "The server list's entry lacks a text \"file_url\" or \"hotfix_url\", or a whole \"check_version\": {}",
            entry.dump()));
        return ShowRetryBox();
    }
    // Stored only after the three members were found, so an entry that is turned away leaves the
    // earlier values in place. The version check comes later, so a client that is too old has the
    // entry as well.
    s_curServerInfo = entry.dump();
    s_serverListFilePath = *fileUrl;

    // The limit itself is still accepted: with a "check_version" of 5, version 4 is stopped and
    // version 5 goes on.
    if (s_iCurVersion < *lowestVersion) {
        const std::string storeUrl = TextOf(entry, "store_url").value_or("");
        // The store page is optional. With or without it the box follows, and its action quits the
        // application.
        if (!storeUrl.empty()) Host::Current()->OpenUrl(storeUrl);
        return ShowMessageBox(CommonMethodStatic::GetStr(BOX_VERSION_TOO_LOW), &Application::RequestQuit);
    }
    if (!CurrentEnv().m_bHot) {
        ResourceMgr::Instance().LoadConfigs({this, &OrvixServerSelector::LoadXmlEnd}, nullptr, false);
        return StartLoadRes();
    }
    // Constructing it starts the update. Loading does not begin here, because the end state of the
    // update calls StartLoadRes.
    m_hotUpdate = Make<HotUpdate>(GetTransform(), *hotfixUrl);
    ODebug::LogError(fmt::format("当前版本{}直接资源更新流程", s_iCurVersion));
}

void OrvixServerSelector::ShowMessageBox(std::string text, Action action) {
    // The box is a field filled from outside, so it can be missing. The flow waits for the action
    // of the box, and without this exception it would stop with no sign of why.
    if (!m_messageTip) throw std::logic_error("The server selector has no message box");
    m_messageTip->ShowMessageBox(std::move(text), std::move(action));
}

void OrvixServerSelector::StartLoadRes() {
    m_loadingSlider->SetValue(0);
    m_fLoadingProcess = 0;
    // ChangeLoadingProcess adds to the total, so the total is set to 0 first, and adding 0 then
    // only redraws the bar, the text and the icon.
    ChangeLoadingProcess(0);
    StartRoutine(LoadRes());
}

// Takes a step and not a new total. The sum is held between 0 and 100, so at 95 a step of 8 gives
// 100 and a full bar, not 103.
void OrvixServerSelector::ChangeLoadingProcess(float value) {
    m_fLoadingProcess = std::clamp(m_fLoadingProcess + value, 0.0f, FULL_PERCENT);
    m_loadingSlider->SetValue(std::clamp(m_fLoadingProcess / FULL_PERCENT, 0.0f, 1.0f));
    m_loadingText->SetText(GeneralText(m_fLoadingProcess) + "%");
    // The head sits on the slider's fill and moves with it, so the icon can follow only after the
    // slider has its new value.
    MoveTo(m_loadingManIcon, m_loadingHead);
}

void OrvixServerSelector::EnterGame() {
    ResourceMgr::Instance().LoadScene(std::string(GAME_SCENE), false);
}

// The steps run one after another on the frame loop. After each step's share is added, the routine
// waits a frame, so that the bar can be drawn before the next step holds up the thread.
Routine OrvixServerSelector::LoadRes() {
    // The SDK handler is optional. It is given the waiting text to write to, so that text is
    // cleared only after the handler is done.
    if (m_sdkHandler) co_await m_sdkHandler->SDKInit(m_waitingText);

    m_waitingText->SetText("");
    m_loadingProgress->SetActive(true);
    hotMgr::Init();
    ChangeLoadingProcess(LOADING_START);
    co_await Wait::NextFrame();

    // The callback adds what it is given, so each report has to be an increase in percent points
    // and not the progress so far.
    co_await ConfigManager::Instance().LoadAllConfig({this, &OrvixServerSelector::ChangeLoadingProcess});

    OrvixLogic::NameConfig::Instance().InitConfig();
    ChangeLoadingProcess(LOADING_NAME_RULES);
    co_await Wait::NextFrame();

    // Only the access counts here; its result is dropped.
    TabooManager::Instance();
    ChangeLoadingProcess(LOADING_TABOO_WORDS);
    co_await Wait::NextFrame();

    EnterGame();
}

std::string OrvixServerSelector::GetGlobalNoticeContent(int index) {
    static constexpr std::string_view KEYS[] = {"notice_content", "notice_content_cnt", "notice_content_en"};
    // The index picks the key: 0 takes "notice_content" and 2 takes "notice_content_en". Any index
    // outside 0 to 2 gives an empty text.
    if (index < 0 || index >= static_cast<int>(std::size(KEYS))) return {};
    // A stored entry that does not parse becomes a discarded value, which TextOf treats as lacking
    // the key, so the caller gets an empty text and no exception.
    const ordered_json entry = ordered_json::parse(s_curServerInfo, nullptr, false);
    return TextOf(entry, KEYS[index]).value_or("");
}

// Works on widgets of the selector's own panel and refers back to the selector by a plain pointer,
// so it must not be used after the selector is gone.
OrvixServerSelector::HotUpdate::HotUpdate(Transform& selector, std::string url)
    : m_sUrlPath(std::move(url)), m_selector(selector.Owner().FindComponent<OrvixServerSelector>().get()) {
    updateSlider = FindPanelPart<UiSlider>(selector, "UpdateProgress/Slider");
    updateText = FindPanelPart<UiText>(selector, "UpdateProgress/UpdateText");
    totalText = FindPanelPart<UiText>(selector, "UpdateProgress/Slider/TotalText");
    m_updateHead = FindPanelPart<Transform>(selector, "UpdateProgress/Slider/Fill Area/Fill/LoadingHeadPos");
    m_updateManIcon = FindPanelPart<Transform>(selector, "UpdateProgress/Slider/LoadingMan");
    AutoUpdateMgr& updates = AutoUpdateMgr::Instance();
    // Assigning replaces the earlier handlers, including those that Main sets on the same manager.
    // It has to happen before Restart, so that the new pass reports to this object from its first
    // state on.
    updates.OnStateChanged = {this, &HotUpdate::StateChanged};
    updates.OnError = {this, &HotUpdate::OnAutoUpdateError};
    Restart();
}

void OrvixServerSelector::HotUpdate::Restart() {
    // The time shown at the end therefore covers the last pass alone.
    m_StartTimer = FrameClock::RealTime();
    AutoUpdateMgr::Instance().StartAutoUpdate(m_sUrlPath, UPDATE_CONNECT_TIME_OUT, UPDATE_FILE_BUFFER);
}

void OrvixServerSelector::HotUpdate::Update() {
    AutoUpdateMgr& updates = AutoUpdateMgr::Instance();
    updates.Update();
    const float progress = ProgressOf(updates);
    updateSlider->SetValue(progress);
    // The megabytes appear once the download of single files has begun. A restart does not clear
    // that flag, but the version check empties the text.
    if (progress > 0 && updates.CurDownM() > 0 && m_ShowProcess) totalText->SetText(MegabytesOf(updates));
    MoveTo(m_updateManIcon, m_updateHead);
}

void OrvixServerSelector::HotUpdate::StateChanged(AutoUpdateState state) {
    LogSink::Info(fmt::format("AutoUpdate ChangeState: {}", static_cast<int>(state)));
    switch (state) {
        case AutoUpdateState::auPrepare: return updateText->SetText(CommonMethodStatic::GetStr(1004));
        case AutoUpdateState::auCheckVersionReq:
            totalText->SetText("");
            return updateText->SetText(CommonMethodStatic::GetStr(1005));
        case AutoUpdateState::auGetZipVerReq: return updateText->SetText(CommonMethodStatic::GetStr(1006));
        case AutoUpdateState::auGetResZipReq: return updateText->SetText(CommonMethodStatic::GetStr(1007));
        case AutoUpdateState::auGetResListReq: return updateText->SetText(CommonMethodStatic::GetStr(1008));
        case AutoUpdateState::auUnZipRes: return updateText->SetText(CommonMethodStatic::GetStr(1009));
        case AutoUpdateState::auUpdateFileProcess:
            // The bar is switched on for the file download and off again at the end state.
            updateSlider->Owner().SetActive(true);
            m_ShowProcess = true;
            return updateText->SetText(CommonMethodStatic::GetStr(1010));
        case AutoUpdateState::auFinished:
            // The pattern comes from the string table, so fmt can check it only at run time, and a
            // malformed one throws. Its one argument is the time in whole seconds: 12.9 is passed
            // as 12.
            updateText->SetText(fmt::format(fmt::runtime(CommonMethodStatic::GetStr(1003)),
                                            static_cast<int>(FrameClock::RealTime() - m_StartTimer)));
            return ResourceMgr::Instance().AutoUpdateClear();
        case AutoUpdateState::auEnd:
            updateSlider->Owner().SetActive(false);
            updateText->SetText("");
            ResourceMgr::Instance().LoadConfigs({m_selector, &OrvixServerSelector::LoadXmlEnd}, nullptr, false);
            // From here on the path is the same as in an environment without hot update: the
            // configs are requested and the loading routine starts.
            return m_selector->StartLoadRes();
    }
}

void OrvixServerSelector::HotUpdate::OnAutoUpdateError([[maybe_unused]] AutoUpdateErrorType errType,
                                                       [[maybe_unused]] int code) {
    m_StartTimer = FrameClock::RealTime();
    ++m_iError;
    // The first errors restart the update without asking. With a limit of 3, errors 1 to 3 would
    // restart at once and the fourth would show the box, after which no pass starts until its
    // action runs.
    if (m_iError <= SILENT_RESTARTS) return Restart();
    m_selector->ShowMessageBox(CommonMethodStatic::GetStr(BOX_UPDATE_ERROR), {this, &HotUpdate::RetryAfterBox});
}

void OrvixServerSelector::HotUpdate::RetryAfterBox() {
    Restart();
    // Counting from 0 again gives the player's retry the full number of silent restarts before the
    // box returns.
    m_iError = 0;
}

}  // namespace OrvixStatic
