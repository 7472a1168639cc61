#pragma once

namespace OrvixLogic {

// What the inventory reads of neighbours that it does not own. The stage flow and the rune-stone manager implement
// these under the same names as in their own interfaces; the inventory finds them among the login's managers, and goes
// without them where a login has none (every item level is then capped at 1, and no suit is refreshed).

/// The stage flow's levels, as the inventory reads them.
class IInventoryStage {
public:
    virtual ~IInventoryStage() = default;

    /// The larger of the server's best level and the best recorded on the current map.
    virtual int MaxLevel_Real() const = 0;
    virtual int CurrentMapLevel() const = 0;
};

/// The rune stones socketed into towers.
class IInventoryRuneStones {
public:
    virtual ~IInventoryRuneStones() = default;

    /// Works out the suit of the tower's stones anew; with `isActivate`, swaps the tower's active suit effect.
    virtual void RefreshRuneStoneSuit(int towerId, bool isActivate) = 0;
};

}  // namespace OrvixLogic
