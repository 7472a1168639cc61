/*
 * Turns the game's calls for masks, tips and message boxes into named requests and passes them to
 * SendToUi, which drops them while no receiver is connected. It also holds four delegates for
 * texts and tower labels, and an object through which the configuration reads texts and shows
 * tips. The request names and the order and types of the arguments are a contract with the
 * receiver, so both sides must change together.
 */
#include "presentation/ui_manager.h"

#include "config/config_ui.h"
#include "platform/core/process_state.h"
#include "presentation/ui_receiver.h"

namespace OrvixLogic {

Delegate<std::string(std::uint32_t)> UIManager::GetTransStrByID;
Delegate<void(TowerBehavior&, int)> UIManager::TowerText_CreateText;
Delegate<void(TowerBehavior&)> UIManager::TowerText_DestroyText;
Delegate<void(TowerBehavior&, int)> UIManager::TowerText_SetLevel;

namespace {

/// Serves the configuration, which lies in an earlier layer.
class ConfigUi final : public IConfigUi {
public:
    ConfigUi() { ConnectConfigUi(this); }

    std::string Text(std::uint32_t textId) override {
        // The delegate is empty until it is set and again after a reset, so an empty text stands
        // in for it.
        return UIManager::GetTransStrByID ? UIManager::GetTransStrByID(textId) : std::string();
    }
    void ShowTip(std::uint32_t textId) override { UIManager::ShowMessageTipByLocalizeId(textId); }
};

ConfigUi configUi;

// Drops the delegates so that none still points into what was set up before the reset.
const ResetHook reset(ResetStage::Game, [] {
    UIManager::GetTransStrByID = nullptr;
    UIManager::TowerText_CreateText = nullptr;
    UIManager::TowerText_DestroyText = nullptr;
    UIManager::TowerText_SetLevel = nullptr;
});

}  // namespace

void UIManager::ShowBreakMask(NetworkOpStatic op) {
    // The key travels as its plain number, so BossPass arrives as 1002.
    SendToUi("ShowBreakMask", {static_cast<int>(op)});
}

void UIManager::ShowTipMask(NetworkOpStatic op) {
    SendToUi("ShowTipMask", {static_cast<int>(op)});
}

void UIManager::ShowCustomMask(NetworkOpStatic op, float time, const Action& action) {
    SendToUi("ShowCustomMask", {static_cast<int>(op), time, action});
}

void UIManager::HideMask(NetworkOpStatic op) {
    SendToUi("HideMask", {static_cast<int>(op)});
}

void UIManager::ShowMessageTip(const std::string& tip) {
    SendToUi("ShowMessageTip", {tip});
}

void UIManager::ShowMessageTipByLocalizeId(std::uint32_t tip) {
    SendToUi("ShowMessageTipByLocalizeId", {tip});
}

void UIManager::ShowMessage(const std::string& title, const std::string& msg, const Action& action) {
    SendToUi("ShowMessage", {title, msg, action});
}

void UIManager::ShowPriceMessage(const std::string& tittle, const std::string& msg, int cost, const Action& action) {
    SendToUi("ShowPriceMessage", {tittle, msg, cost, action});
}

void UIManager::ShowErrorCode(std::uint32_t code) {
    SendToUi("ShowErrorCode", {code});
}

}  // namespace OrvixLogic
