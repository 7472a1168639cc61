/*
 * Fires projectiles at free waypoints of the summon path and turns each one that lands into a
 * summon. TryAttack refreshes the list of waypoints in range when it is out of date, picks one and
 * files it under the projectile's id. Finish takes that record out again, spawns the summon and
 * reports the slot to the path controller; Forget only drops the record. The path controller
 * decides which points are free, and it hears of a slot at the landing, not at the launch.
 */
#include "combat/attacks/tower_attack_mode_call.h"

#include <cmath>

#include "battle/map/game_map_manager.h"
#include "battle/map/game_util.h"
#include "battle/map/path_simulation.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/summons/summon_path_controller.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "framework/game_extensions.h"

namespace OrvixLogic {

TowerAttackModeCall::TowerAttackModeCall(TowerBehavior& tower) : ATowerAttackMode(tower) {
    const GameManager& game = GameManager::Instance();
    m_summonManager = game.FindManager<ISummonSpawner>().get();
    m_gameMapManager = game.FindManager<IGameMapManager>().get();
}

void TowerAttackModeCall::TryAttack(int batch, const Ref<MonsterBehavior>& monster) {
    // Asked for again on each attack until the map has a controller. While it is null, IsFree
    // refuses every point, so no shot leaves.
    if (!m_summonPathController && m_gameMapManager) {
        m_summonPathController = m_gameMapManager->GetSummonPathController();
    }
    const float range = Attacker().Range();
    const int location = Tower().m_iLocation;
    // Slot -1 always rebuilds, because m_iLastLocation starts at -1 and would otherwise count as
    // unchanged. The range is compared with that of the last rebuild, not of the last attack, so
    // small changes add up: from 5.0, a range of 5.05 keeps the list and 5.2 renews it.
    if (location == -1 || location != m_iLastLocation || std::fabs(m_fLastRange - range) > RANGE_TOLERANCE) {
        RebuildSummonPoints();
        m_iLastLocation = location;
        m_fLastRange = range;
    }
    if (m_validSummonPoint.empty()) return;
    const int picked = PickPoint(monster);
    if (picked < 0) return;
    const USummonPointStoreData point = m_validSummonPoint[static_cast<std::size_t>(picked)];
    const Ref<ProjectileBehavior> projectile = Launch<ProjectileBehavior>(Tower().rotation);
    if (!projectile) return;
    m_projectileDataMap[projectile->InstanceId()] = point;
    projectile->SetTarget(point.m_point);
    // The shot carries zero damage, and as Finish never calls Hit here, the value that Fire
    // returns is not kept.
    Fire(*projectile, batch, point.m_point, Value::ZERO);
}

void TowerAttackModeCall::Finish(ProjectileBehavior& projectile) {
    const auto entry = m_projectileDataMap.find(projectile.InstanceId());
    if (entry == m_projectileDataMap.end()) return;
    // Copied, because the erase below invalidates the entry. With the record gone before the
    // spawn, a second Finish for the same projectile ends at the lookup.
    const USummonPointStoreData point = entry->second;
    m_projectileDataMap.erase(entry);
    if (m_summonManager) {
        const Ref<UnitEntity> summon =
            m_summonManager->SpawnSummon(Data().m_fAttackParams, TowerUnit(), projectile.position, Rotation::IDENTITY);
        // The slot counts as taken only when a summon really came out; after a failed spawn it is
        // not reported.
        if (summon && m_summonPathController) m_summonPathController->Taken(point.m_index, summon);
    }
    projectile.Destroy();
}

void TowerAttackModeCall::Forget(ObjectId projectile) {
    m_projectileDataMap.erase(projectile);
}

void TowerAttackModeCall::RebuildSummonPoints() {
    const Ref<PathSimulation> path = m_gameMapManager ? m_gameMapManager->GetSummonPath() : nullptr;
    // Without a path or a summon row, the earlier list and turn stay as they were.
    if (!path || !IndexerStatic::GetSummon(Data().m_fAttackParams)) return;
    m_iIndex = 0;
    m_validSummonPoint.clear();
    const float range = Attacker().Range();
    const std::vector<Vector3>& waypoints = path->PathWps();
    for (std::size_t index = 0; index < waypoints.size(); ++index) {
        if (GameUtil::Distance(Tower().position, waypoints[index]) <= range) {
            // The path index travels with the point, so that after the shuffle IsFree and Taken
            // still address the right slot of the controller.
            m_validSummonPoint.push_back({static_cast<int>(index), waypoints[index]});
        }
    }
    m_validSummonPoint = GameExtensions::Shuffle(m_validSummonPoint);
}

int TowerAttackModeCall::PickPoint(const Ref<MonsterBehavior>& monster) {
    const int count = static_cast<int>(m_validSummonPoint.size());
    if (monster) {
        int nearest = -1;
        float best = NO_DISTANCE;
        for (int index = 0; index < count; ++index) {
            const USummonPointStoreData& point = m_validSummonPoint[static_cast<std::size_t>(index)];
            if (!IsFree(point)) continue;
            const float distance = GameUtil::SqrMagnitude(monster->position, point.m_point);
            // NO_DISTANCE is the starting best and so also a limit: a free point 100 units from
            // the monster gives 10000, exceeds 9999 and is passed over.
            if (distance <= best) {  // The later point on a tie.
                best = distance;
                nearest = index;
            }
        }
        return nearest;
    }
    // Looks at each point once, starting at the turn and wrapping round; an empty list never
    // reaches the modulo. The turn then moves one place from where it stood, not past the chosen
    // point: with 4 points, turn 1 and points 1 and 2 occupied, it returns 3 and the turn becomes
    // 2.
    for (int step = 0; step < count; ++step) {
        const int index = (m_iIndex + step) % count;
        if (IsFree(m_validSummonPoint[static_cast<std::size_t>(index)])) {
            m_iIndex = (m_iIndex + 1) % count;
            return index;
        }
    }
    return -1;
}

bool TowerAttackModeCall::IsFree(const USummonPointStoreData& point) const {
    return m_summonPathController && m_summonPathController->IsValid(point.m_index);
}

}  // namespace OrvixLogic
