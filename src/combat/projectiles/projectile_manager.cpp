/*
 * Keeps the list of live shots and clears the field when a level ends. AddProjectile lists a shot,
 * hooks its destruction and announces it; from then on the hook takes the shot off the list,
 * whoever destroys it. Awake subscribes to map loads and level phases, and OnDestroy undoes both
 * before letting go of the list.
 */
#include "combat/projectiles/projectile_manager.h"

#include <algorithm>

#include "battle/game_manager.h"
#include "battle/stage/phase_manager.h"

namespace OrvixLogic {

void ProjectileManager::DestroyAll() {
    // The count is fixed up front, so shots that listeners spawn during the destruction cannot
    // prolong the loop: with three listed, it makes at most three passes.
    const std::size_t count = m_projectileBehaviors.size();
    for (std::size_t destroyed = 0; destroyed < count && !m_projectileBehaviors.empty(); ++destroyed) {
        // A handle of its own, because the destruction removes the list's entry while the shot is
        // still needed for the comparison below.
        const Ref<ProjectileBehavior> first = m_projectileBehaviors.front();
        first->Destroy();
        // One destroyed before it was listed has no callback left to take it off.
        if (!m_projectileBehaviors.empty() && m_projectileBehaviors.front() == first) {
            m_projectileBehaviors.erase(m_projectileBehaviors.begin());
        }
    }
}

void ProjectileManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void ProjectileManager::Login_Apply_Phase() {}

void ProjectileManager::LoginEnd() {}

void ProjectileManager::Logout() {}

void ProjectileManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void ProjectileManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_mapEvents = manager.FindManager<IMapEvents>();
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Add({this, &ProjectileManager::OnPreLoadMap});
    m_phaseManager = manager.Get<PhaseManager>();
    if (m_phaseManager) m_phaseManager->Regist<IPhaseCallback>(this);
}

void ProjectileManager::Start() {}

void ProjectileManager::OnDestroy() {
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Remove({this, &ProjectileManager::OnPreLoadMap});
    m_mapEvents = nullptr;
    if (m_phaseManager) m_phaseManager->Deregist<IPhaseCallback>(this);
    m_phaseManager = nullptr;
    m_projectileBehaviors.clear();
}

void ProjectileManager::OnLevelPrepare([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {}

void ProjectileManager::OnLevelStart([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {}

void ProjectileManager::OnLevelComplete([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {
    DestroyAll();
}

void ProjectileManager::OnLevelFail([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {
    DestroyAll();
}

void ProjectileManager::OnLevelChanged([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void ProjectileManager::RechallengeBoss([[maybe_unused]] float difCoef) {
    DestroyAll();
}

void ProjectileManager::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType, [[maybe_unused]] int mapId) {
    // Shots destroyed after this still run their callback, which then finds no entry and does
    // nothing.
    m_projectileBehaviors.clear();
}

void ProjectileManager::AddProjectile(const Ref<ProjectileBehavior>& projectile) {
    m_projectileBehaviors.push_back(projectile);
    // Listing and hooking come before the announcement, so a listener that destroys the new shot
    // at once also gets it taken off the list.
    projectile->RegisterBeforeDestroyCallback({this, &ProjectileManager::OnProjectileDestroyed});
    NotifyBackward(&IProjectileManagerCallback::OnSpawnProjectile, *projectile);
}

void ProjectileManager::OnProjectileDestroyed(UnitEntity& projectile) {
    const auto listed = std::find_if(m_projectileBehaviors.begin(), m_projectileBehaviors.end(),
                                     [&](const Ref<ProjectileBehavior>& entry) { return entry.get() == &projectile; });
    // A missing entry is normal, as the list may have been emptied before the shot was destroyed.
    if (listed != m_projectileBehaviors.end()) m_projectileBehaviors.erase(listed);
}

}  // namespace OrvixLogic
