#pragma once

namespace OrvixLogic {

/// The stage flow's levels, as the map manager reads them. The stage flow implements it under the same names as in its
/// own interface; the map manager finds it among the login's managers and reads 0 for every level without it.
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

}  // namespace OrvixLogic
