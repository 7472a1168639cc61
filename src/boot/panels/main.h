#pragma once

#include <string>

#include "boot/update/auto_update_state.h"
#include "framework/scene/cached_scene_behaviour.h"

class BootHousekeeping;
class UiSlider;
class UiText;

/// The boot controller: it brings the resources up to the CDN's version before anything else of the game runs. It
/// shows the update's steps, time and megabytes, restarts the update at once after each error, and at its end reads
/// the bundle index anew, hides itself and shows the server panel "SvrSelector". Kept across scene loads.
///
/// It waits for the frame timers to be ticked by the lasting clock (`StaticMessageTip`), and ticks only the update.
class Main : public CachedSceneBehaviour {
public:
    void StateChanged(AutoUpdate::AutoUpdateState state);
    void OnAutoUpdateError(AutoUpdate::AutoUpdateErrorType errType, int code);
    /// The end of reading the bundle index: when it was read, scene "first" follows in 2 seconds.
    void OnResLoad(bool isFinished);
    void StartLoad();
    Routine LoadScene();

    Ref<UiText> updateText;  ///< The steps.
    Ref<UiText> totalText;   ///< Megabytes downloaded and to download.
    Ref<UiSlider> updateSlider;
    Ref<SceneObject> m_SvrSelector;
    float m_StartTimer = 0;  ///< Real seconds since start-up at which the pass began.
    std::string m_sUrlPath;  ///< The CDN root.

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnFrame() override;

    void StartPass();
    void EndPass();
    void AppendText(std::string_view line);

    Ref<BootHousekeeping> m_housekeeping;
};
