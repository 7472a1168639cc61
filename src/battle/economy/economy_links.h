#pragma once

namespace OrvixLogic {

// What the economy reads of its neighbours. The stage flow and the tower manager implement these under the same
// names as in their own interfaces; the economy finds them among the login's managers, and goes without them where
// a login has none (then one stage slot counts as open).

/// The stage flow's levels, as the economy and the growth caches read them.
class IEconomyStage {
public:
    virtual ~IEconomyStage() = default;

    /// The best level over all maps.
    virtual int MaxLevel() const = 0;
    virtual int CurrentMapLevel() const = 0;
    /// The best level of the current map.
    virtual int CurrentMapMaxLevel() const = 0;
    /// Whether the level is a boss level.
    virtual bool CheckBossLevel(int level) const = 0;
    /// The spawn sequence of the level's waves; 0 for none.
    virtual int GetSequenceByLevel(int level) const = 0;
};

/// The tower manager's slot counts.
class IEconomyTowers {
public:
    virtual ~IEconomyTowers() = default;

    /// The stage slots that are open once a map's best level is `level`; at least 1.
    virtual int GetStageUnlockCountByLevel(int level) const = 0;
    virtual int StageTowerCount() const = 0;
    virtual int FactoryTowerCount() const = 0;
};

}  // namespace OrvixLogic
