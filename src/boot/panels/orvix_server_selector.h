#pragma once

#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "boot/client_version.h"
#include "boot/update/auto_update_state.h"
#include "platform/core/process_state.h"
#include "platform/scene/scene_component.h"

class BootHousekeeping;
class HttpFetch;
class SDKHandler;
class StaticMessageTip;
class UiSlider;
class UiText;
struct HttpReply;

namespace OrvixStatic {

/// The component of scene "first" that takes the client to scene "Main". It fetches the server list, picks the entry
/// of its platform, stops a client that is too old with a store link, runs the second update from the entry's root
/// where its environment allows it, and then the loading: the host's SDK step, the hot-update module, every table, the
/// name rules and the forbidden words. A bar follows the loading. What it has chosen stays in its statics.
class OrvixServerSelector : public SceneComponent {
public:
    enum class Env { Local, AndroidA, AndroidB, AndroidC, AndroidD, IosA, IosB };

    struct EnvData {
        EnvData(bool hot, std::string platform, std::string baseUrl)
            : m_bHot(hot), m_sPlatform(std::move(platform)), m_sBaseUrl(std::move(baseUrl)) {}

        bool m_bHot;              ///< The second update may run.
        std::string m_sPlatform;  ///< Compared with an entry's "platform_name".
        std::string m_sBaseUrl;   ///< The folder of the server list.
    };

    /// The second update pass, from the server entry's root. Made once, and kept until the scene is left.
    class HotUpdate : public Object {
    public:
        static constexpr int SILENT_RESTARTS = 5;

        HotUpdate(Transform& selector, std::string url);

        /// Advances the pass and shows its progress; every frame.
        void Update();
        void StateChanged(AutoUpdate::AutoUpdateState state);
        /// Restarts at once, but after the fifth error in a row asks the player first.
        void OnAutoUpdateError(AutoUpdate::AutoUpdateErrorType errType, int code);

        std::string m_sUrlPath;
        OrvixServerSelector* m_selector = nullptr;
        Ref<UiSlider> updateSlider;
        Ref<UiText> updateText;
        Ref<UiText> totalText;
        Ref<Transform> m_updateHead;
        Ref<Transform> m_updateManIcon;
        float m_StartTimer = 0;      ///< Real seconds since start-up at which the pass began.
        bool m_ShowProcess = false;  ///< Downloading has begun.
        int m_iError = 0;            ///< Errors since the start or the player's retry.

    private:
        void Restart();
        void RetryAfterBox();
    };

    static constexpr std::string_view SERVER_LIST_NAME = "d_svrlist.py.serverinfo_global.json";
    static constexpr int BOX_NETWORK_ERROR = 1001;
    static constexpr int BOX_UPDATE_ERROR = 1002;
    static constexpr int BOX_VERSION_TOO_LOW = 1013;

    // For the hot-update module, which may change all but the version.
    static inline int s_iCurVersion = CLIENT_VERSION;
    static inline int s_gameId = 0;
    /// The chosen entry of the server list as JSON text; empty until the list has arrived.
    static inline std::string s_curServerInfo;
    /// The chosen entry's "file_url".
    static inline std::string s_serverListFilePath;

    OrvixServerSelector();

    void DescribeFields(FieldVisitor& fields) override;

    std::string getServerInfoURL() const;
    /// Asks for the server list. Its reply comes in a later frame.
    void GetServerInfo();
    void HandleHttp(HttpFetch* request, const HttpReply* response);
    /// Chooses the entry, checks the version and goes on to the second update or the loading. A list without a
    /// usable entry is logged and offers a retry.
    void OnGetServerInfo(const nlohmann::ordered_json& document);
    void ShowMessageBox(std::string text, Action action);

    void StartLoadRes();
    /// Adds to the loading bar's percentage, which stays from 0 to 100.
    void ChangeLoadingProcess(float value);
    void LoadXmlEnd([[maybe_unused]] bool isOk) {}
    void EnterGame();
    Routine LoadRes();

    /// 0, 1 and 2 give "notice_content", "notice_content_cnt" and "notice_content_en" of the chosen entry; empty for
    /// another index, a missing text, or before the list has arrived.
    static std::string GetGlobalNoticeContent(int index);

    Env m_env = Env::AndroidB;
    std::map<Env, EnvData> m_envMap;
    Ref<StaticMessageTip> m_messageTip;
    Ref<SDKHandler> m_sdkHandler;
    Ref<HotUpdate> m_hotUpdate;
    float m_fLoadingProcess = 0;  ///< Percent.

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnFrame() override;

    const EnvData& CurrentEnv() const;
    void ShowRetryBox();

    Ref<BootHousekeeping> m_housekeeping;
    Ref<SceneObject> m_updateProgress;
    Ref<SceneObject> m_loadingProgress;
    Ref<UiSlider> m_loadingSlider;
    Ref<UiText> m_loadingText;
    Ref<UiText> m_loadingTipsTxt;
    Ref<UiText> m_waitingText;
    Ref<Transform> m_loadingHead;
    Ref<Transform> m_loadingManIcon;

    static const ResetHook s_reset;
};

}  // namespace OrvixStatic
