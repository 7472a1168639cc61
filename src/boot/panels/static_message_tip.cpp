/*
 * Shows one message at a time and, from the same component, drives the boot's timers. The box's
 * parts are looked up once at creation, where a missing one throws, and the later calls use them
 * unchecked. A second message shown while the box is open replaces the text and the action of the
 * first.
 */
#include "boot/panels/static_message_tip.h"

#include "boot/panels/panel_parts.h"
#include "framework/common_method_static.h"
#include "framework/timers/timer_manager.h"
#include "framework/timers/timer_mgr.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/component_types.h"
#include "platform/scene/scenes.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

using OrvixLogic::CommonMethodStatic;

namespace {

const ComponentRegistration<StaticMessageTip> registration;

}  // namespace

void StaticMessageTip::OnCreate() {
    Scenes::KeepAcrossLoads(Owner());
    // Both loads come before the GetStr(1012) below, which reads the button's caption from the
    // texts.
    CommonMethodStatic::LoadLocalLanguageSet();
    CommonMethodStatic::InitTextStrDic();
    m_messageBox = FindPanelPart<SceneObject>(GetTransform(), "MessageBox");
    m_messageText = FindPanelPart<UiText>(GetTransform(), "MessageBox/Msg");
    FindPanelPart<UiButton>(GetTransform(), "MessageBox/MessageButton")
        ->Clicked()
        .Add({this, &StaticMessageTip::OnClick});
    FindPanelPart<UiText>(GetTransform(), "MessageBox/MessageButton/Text")->SetText(CommonMethodStatic::GetStr(1012));
}

void StaticMessageTip::OnFrame() {
    TimerMgr::Instance().ScaleTick(FrameClock::Delta());
    TimerMgr::Instance().UnScaleTick(FrameClock::UnscaledDelta());
    // These timers get the same delta as ScaleTick's; only UnScaleTick is given the unscaled one.
    InnerTimerHelper::Update(TimerManager::Instance(), FrameClock::Delta());
}

void StaticMessageTip::ShowMessageBox(std::string text, Action onClick) {
    m_messageBox->SetActive(true);
    m_messageText->SetText(std::move(text));
    m_actionCache = std::move(onClick);
}

void StaticMessageTip::OnClick() {
    // Hidden before the action runs, so that a box which the action opens stays on screen. The
    // action is called through a copy, because such a box overwrites m_actionCache during the
    // call.
    m_messageBox->SetActive(false);
    // A box that the action itself shows keeps no action: it is forgotten only now.
    if (const Action action = m_actionCache) action();
    m_actionCache = nullptr;
}
