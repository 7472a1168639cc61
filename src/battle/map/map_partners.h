#pragma once

#include "platform/text/date_time.h"

namespace OrvixLogic {

// What the map manager asks of its neighbours. The stage flow, the save store, the economy and the growth caches
// implement these under the same names as in their own interfaces; the map manager finds them among the login's
// managers, and goes without one that a login lacks (levels then read 0, the map time is now, nothing is cleared).

/// The stage flow's levels.
class IMapStageFlow {
public:
    virtual ~IMapStageFlow() = default;

    virtual int CurrentMapLevel() const = 0;
    /// The best level of the current map.
    virtual int CurrentMapMaxLevel() const = 0;
    /// The best level over all maps.
    virtual int MaxLevel() const = 0;
    virtual int GetMaxLevelByMap(int mapId) const = 0;
};

/// The local save store's entries of the running map.
class IMapSaveStore {
public:
    virtual ~IMapSaveStore() = default;

    /// The saved start of the current map, else now.
    virtual DateTime GetMapTime() = 0;
    /// Forgets the coins, builder, level, towers and affixes of the running map.
    virtual void ClearMapData() = 0;
};

/// The economy's builder levels and the growth caches that follow the levels.
class IMapLevels {
public:
    virtual ~IMapLevels() = default;

    /// The builder level and experience that a map's start level gives.
    virtual void CalculateBuilder(int maxLevel, int extraExp, int& level, int& exp) = 0;
    virtual bool OnBuilderLevelChanged(int level, bool force) = 0;
    virtual bool OnCurrentMapLevelChanged(int level, int maxLevel, bool force) = 0;
};

}  // namespace OrvixLogic
