#pragma once

#include <deque>
#include <string>

#include "platform/core/process_state.h"
#include "platform/scene/scene_component.h"

class Host;
class UiText;

/// Binds the game to the phone's activity, which carries the ads and the SDK: it calls the activity's methods by name,
/// and turns the activity's callbacks into the ad events, one callback a frame. It also records when the game was
/// first started. Kept across scene loads; one in a process.
class SDKHandler : public SceneComponent {
public:
    /// Whether a first start had been recorded before this start.
    static bool IsOldUser() { return s_isOldUser; }
    /// The first start, in whole seconds of the server's clock.
    static int ActiveTime() { return s_activeTime; }

    // Called by the hot-update module.
    static bool HasAdReady(std::string unitId, std::string playId);
    static void LoadAd(std::string roleId, std::string unitId, std::string playId);
    static void ShowAd(std::string unitId, std::string playId);
    static bool joinQQGroup(std::string key);
    static void Test(int arg);

    // The activity's callbacks. Each queues its event for a later frame.
    void OnSdkRewardLoaded(const std::string& unitId);
    /// "code|msg|playId".
    void OnSdkRewardLoadFail(const std::string& codeMsgPlayId);
    /// "code|msg".
    void OnSdkRewardShowFail(const std::string& codeMsg);
    /// Sets `s_adsCompletedCache` at once.
    void OnSdkRewardCompleted(const std::string& playId);
    void OnSdkRewardClicked(const std::string& unitId);

    /// The host's SDK step of the loading: keeps the wait text, and ends at once. The module may replace it.
    Routine SDKInit(Ref<UiText> waitText);

    // The events, which the module assigns. Each runs in the frame that takes its callback from the queue.
    static inline Delegate<void()> OnRewardAdsLoaded;
    static inline Delegate<void(std::string code, std::string msg, std::string playId)> OnRewardAdsLoadError;
    static inline Delegate<void(std::string code, std::string msg)> OnRewardAdsPlayError;
    static inline Delegate<void(std::string playId)> OnRewardAdsCompleted;
    static inline Delegate<void()> OnRewardAdsClicked;

    /// For the module, which reads and clears it; set by every completion.
    static inline bool s_adsCompletedCache = false;
    /// For the module alone.
    static inline int s_adsTypeCache = 0;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnFrame() override;

    static void RecordFirstStart();

    static inline bool s_isOldUser = false;
    static inline int s_activeTime = 0;
    static inline std::deque<Action> s_callbackDispatcher;
    static inline Ref<Host> mJavaObject;  ///< The activity.
    static const ResetHook s_reset;

    Ref<UiText> m_lastWaitText;
};
