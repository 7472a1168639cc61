#pragma once

#include <string>

#include "platform/scene/scene_component.h"

class SceneObject;
class UiText;

/// The boot's message box with one button, kept across scene loads. At its creation it loads the language and the boot
/// texts, so it must be created before the panels that read them.
///
/// It is also the boot's one lasting clock: each frame it ticks the frame timers of both clocks and the views'
/// millisecond timers, in every scene, so nothing else may tick them.
class StaticMessageTip : public SceneComponent {
public:
    /// Shows `text`, and keeps `onClick` for the button in place of any action kept before.
    void ShowMessageBox(std::string text, Action onClick);
    /// Hides the box, calls the kept action once, and then forgets the action, even one that the call has kept.
    void OnClick();

protected:
    void OnCreate() override;

private:
    void OnFrame() override;

    Ref<SceneObject> m_messageBox;
    Ref<UiText> m_messageText;
    Action m_actionCache;
};
