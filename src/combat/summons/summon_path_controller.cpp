/*
 * Tracks which points of a path are free for a summon. `Taken` puts a unit in a slot and the
 * slot's index in the map; `OnDestroy` uses that index to free the slot, so the two containers
 * must change together.
 */
#include "combat/summons/summon_path_controller.h"

#include "battle/map/path_simulation.h"

namespace OrvixLogic {

SummonPathController::SummonPathController(const PathSimulation& path) {
    for (const Vector3& point : path.PathWps()) {
        m_pathDataList.push_back({point, nullptr});
    }
}

bool SummonPathController::IsValid(const USummonStoreData& data) {
    // True means free: no unit, or one that is no longer valid.
    return !data.m_entity || !data.m_entity->IsValid();
}

bool SummonPathController::IsValid(int index) const {
    if (index < 0 || index >= static_cast<int>(m_pathDataList.size())) return false;
    return IsValid(m_pathDataList[static_cast<std::size_t>(index)]);
}

void SummonPathController::Taken(int index, const Ref<UnitEntity>& entity) {
    if (!entity || !IsValid(index)) return;
    USummonStoreData& slot = m_pathDataList[static_cast<std::size_t>(index)];
    // A free slot may still hold an invalid unit. Its map entry must go, or its later `OnDestroy`
    // would empty the slot under the new unit.
    if (slot.m_entity) m_cacheEntityMap.erase(slot.m_entity->InstanceId());
    slot.m_entity = entity;
    m_cacheEntityMap[entity->InstanceId()] = index;
    entity->RegisterBeforeDestroyCallback({this, &SummonPathController::OnDestroy});
}

void SummonPathController::OnDestroy(UnitEntity& entity) {
    const auto found = m_cacheEntityMap.find(entity.InstanceId());
    if (found == m_cacheEntityMap.end()) return;
    m_pathDataList[static_cast<std::size_t>(found->second)].m_entity = nullptr;
    m_cacheEntityMap.erase(found);
}

void SummonPathController::ClearCache() {
    for (USummonStoreData& slot : m_pathDataList) {
        slot.m_entity = nullptr;
    }
    m_cacheEntityMap.clear();
}

}  // namespace OrvixLogic
