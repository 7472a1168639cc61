#pragma once

#include <cstdint>

namespace OrvixLogic {

/// Hears of the rune stones' changes: the relics and the module's screens.
class IRuneStoneManagerCallback {
public:
    virtual ~IRuneStoneManagerCallback() = default;

    /// A tower's suit was worked out anew: the recipe that is in effect, and the one its leading stones would make
    /// if every hole counted.
    virtual void OnSuitRefresh(int towerId, std::uint32_t effectRecipeId, std::uint32_t lockRecipeId) = 0;
    /// Right after `OnSuitRefresh` when the refresh also activated the suit.
    virtual void OnSuitChange(int towerId, std::uint32_t effectRecipeId) = 0;
    /// A stone was socketed into the hole.
    virtual void OnRuneStoneReplace(int index) = 0;
    /// The hole was emptied.
    virtual void OnRuneStoneUnequip(int index) = 0;
    /// The stone in the hole was upgraded.
    virtual void OnRuneStoneUpgrade(int index) = 0;
};

}  // namespace OrvixLogic
