#pragma once

#include <cstdint>
#include <string>

#include "platform/core/delegate.h"

namespace OrvixLogic {

class TowerBehavior;

/// Where the game asks for masks, tips and message boxes. The hot-update module draws them: each request goes to its
/// entry object's method of the same name, and an error there is logged and goes no further. Nothing is remembered
/// here, not even which masks are up. Main thread only.
class UIManager {
public:
    /// The key of a wait mask: one for each kind of request to the server.
    enum class NetworkOpStatic : std::int32_t { Inventory = 1001, BossPass, Reborn, Pet, Relictor, Science };

    /// A mask stays until `HideMask` names its key.
    static void ShowBreakMask(NetworkOpStatic op);
    static void ShowTipMask(NetworkOpStatic op);
    static void ShowCustomMask(NetworkOpStatic op, float time, const Action& action);
    static void HideMask(NetworkOpStatic op);

    static void ShowMessageTip(const std::string& tip);
    static void ShowMessageTipByLocalizeId(std::uint32_t tip);
    /// `action` is for the confirm button.
    static void ShowMessage(const std::string& title, const std::string& msg, const Action& action);
    static void ShowPriceMessage(const std::string& tittle, const std::string& msg, int cost, const Action& action);
    static void ShowErrorCode(std::uint32_t code);

    /// The module sets these four. The game reads texts through `LocalizedText`, which gives "" until it has.
    static Delegate<std::string(std::uint32_t textId)> GetTransStrByID;
    static Delegate<void(TowerBehavior& tower, int level)> TowerText_CreateText;
    static Delegate<void(TowerBehavior& tower)> TowerText_DestroyText;
    static Delegate<void(TowerBehavior& tower, int level)> TowerText_SetLevel;
};

}  // namespace OrvixLogic
