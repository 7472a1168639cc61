#pragma once

#include <string>

#include "platform/scene/scene_component.h"

class UiButton;
class UiText;
class Tween;

/// A dialogue box that types its text. While it types, the player may skip to the whole text once the forced part
/// has passed, when the caller allows it; a finished box ends at the player's tap, or by itself a while later.
class TextPrinter : public SceneComponent {
public:
    enum class PrintState { Invalid, Printing_Lock, Printing_Skip, PrintOver_Lock, PrintOver_Skip, PrintOver_Player };

    static float s_fForcePrintTime;
    /// Seconds that the whole text stays before the box may end.
    static float s_fForceEndTime;
    /// Seconds after which a finished box ends by itself.
    static float s_fAutoNextTime;

    /// Takes its text, button and skip hint from below it, and empties the text.
    void Init();
    void ShowChat(std::string text, Action endCallBack, bool canSkip, float forcePrintTime);
    void Begin();
    /// With `force` the end action runs now, else 50 ms later on the views' timers. Nothing in `Invalid`.
    void End(bool force);

    PrintState State() const { return m_ePrintState; }

    void DescribeFields(FieldVisitor& fields) override;

private:
    void OnFrame() override { printText(); }
    void printText();
    void OnNext();
    void RunDelayedEnd(int timer);
    void ChangePrintState(PrintState state);
    void ShowFullText();
    void ShowSkipHint(bool shown);
    void KillTyping();

    float m_fPerCharSpeed = 6;  ///< Characters a second.
    Ref<UiText> m_content;
    std::string m_contentStr;
    float m_timer = 0;
    float m_fTotalTime = 0;
    Ref<UiButton> m_nextBtn;
    Ref<SceneObject> m_skipText;
    Action m_endCallBack;
    PrintState m_ePrintState = PrintState::Invalid;
    Ref<Tween> m_txtTweener;
    float m_fForcePrintTime = 0.8f;
    int m_iDelayTime = -1;  ///< The pending delayed end; -1 or 0 when none.
    Action m_delayedEnd;    ///< The end action that it runs.
    bool m_bCanSkip = false;
};
