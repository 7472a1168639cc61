#pragma once

#include <unordered_map>
#include <vector>

#include "battle/unit_entity.h"

namespace OrvixLogic {

class PathSimulation;

/// Which waypoints of a map's summon path hold a summon, one slot per waypoint in path order. A slot whose summon has
/// been destroyed is free at once, before the summon's destruction reaches this.
class SummonPathController : public Object {
public:
    struct USummonStoreData {
        Vector3 m_point;           ///< The waypoint.
        Ref<UnitEntity> m_entity;  ///< The unit that stands there, or none.
    };

    explicit SummonPathController(const PathSimulation& path);

    static bool IsValid(const USummonStoreData& data);
    /// False for an index outside the path.
    bool IsValid(int index) const;
    /// A slot that is taken, or outside the path, stays as it is.
    void Taken(int index, const Ref<UnitEntity>& entity);
    /// Frees the slot of a unit that holds one.
    void OnDestroy(UnitEntity& entity);
    /// Frees every slot.
    void ClearCache();

    const std::vector<USummonStoreData>& PathDataList() const { return m_pathDataList; }

private:
    std::unordered_map<ObjectId, int> m_cacheEntityMap;  ///< The slot of each unit that holds one.
    std::vector<USummonStoreData> m_pathDataList;
};

}  // namespace OrvixLogic
