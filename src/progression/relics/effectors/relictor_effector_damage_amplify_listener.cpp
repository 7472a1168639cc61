/*
 * Raises the damage of towers that stand above the builder's level, for hits of one damage type.
 * Attaching stores the level and registers with the tower manager and the map-load event, then
 * takes in the towers already standing; towers that spawn later come in through the spawn
 * callback. Each tower taken in gets two hooks, one on its attacker and one on its destruction,
 * and the tower set records which towers carry them. The attacker then calls back before damage is
 * dealt, and the hit is scaled there. Destruction, a map load and detaching all undo both hooks
 * through the same release step.
 */
#include "progression/relics/effectors/relictor_effector_damage_amplify_listener.h"

#include <utility>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "combat/damage_detail.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/rows/relic_rows.h"

namespace OrvixLogic {

RelictorEffector_DamageAmplify_Listener::RelictorEffector_DamageAmplify_Listener(RelictorData& data)
    : RelictorEffectorBase(data, false), m_params1(static_cast<EDamageType>(m_rawRelic->effect_params1)) {
    const GameManager& game = GameManager::Instance();
    m_towerManager = Share(game.Get<TowerManager>());
    m_gameMapManager = Share(game.Get<GameMapManager>());
    m_resourceManager = Share(game.Get<ResourceManager>());
    if (m_towerManager.expired()) LogLacking("tower manager");
    if (m_resourceManager.expired()) LogLacking("economy");
}

void RelictorEffector_DamageAmplify_Listener::Attach(int level) {
    // Stored before the listening check, so attaching again only replaces the level that later
    // hits read; the registrations below are made once.
    m_iCurrentLevel = ClampLevel(level);
    const Ref<TowerManager> towers = m_towerManager.lock();
    if (!std::exchange(m_bListening, true)) {
        if (towers) towers->Regist(this);
        if (const Ref<GameMapManager> maps = m_gameMapManager.lock()) {
            maps->OnPreLoadMap.Add({this, &RelictorEffector_DamageAmplify_Listener::OnPreLoadMap});
        }
    }
    if (!towers) return;
    // Towers that stood before the attachment get no spawn callback, so they are gathered here. On
    // a repeated attachment, those already in the set are skipped.
    for (const Ref<TowerBehavior>& tower : towers->GetAllTowers(false)) {
        if (tower) AddTower(*tower);
    }
}

void RelictorEffector_DamageAmplify_Listener::Detach() {
    if (std::exchange(m_bListening, false)) {
        if (const Ref<TowerManager> towers = m_towerManager.lock()) towers->Deregist(this);
        if (const Ref<GameMapManager> maps = m_gameMapManager.lock()) {
            maps->OnPreLoadMap.Remove({this, &RelictorEffector_DamageAmplify_Listener::OnPreLoadMap});
        }
    }
    // Leaving the tower manager stops new towers from joining but does not unhook those already
    // heard, so each is released here.
    ReleaseAllTowers();
}

void RelictorEffector_DamageAmplify_Listener::OnSpawnTower(TowerBehavior& tower,
                                                           [[maybe_unused]] SpawnTowerType spawnTowerType) {
    AddTower(tower);
}

void RelictorEffector_DamageAmplify_Listener::OnPreDamagePhase2(TowerAttacker& attacker,
                                                                [[maybe_unused]] UnitEntity& source,
                                                                [[maybe_unused]] MonsterBehavior& target,
                                                                DamageDetail& detail) {
    if (detail.m_damageType != m_params1) return;
    const Ref<ResourceManager> economy = m_resourceManager.lock();
    if (!economy) return;
    // Only a positive difference counts, so a tower at or below the builder's level keeps its
    // damage instead of losing some.
    const int levelsAbove = attacker.Level() - economy->BuilderLevel();
    if (levelsAbove <= 0) return;
    // With an `effect_params` of 200 (0.02), a tower 3 levels above and a relic at level 5, the
    // factor is 0.02 × 3 × 5 + 1 = 1.3, so a hit of 100 becomes 130.
    detail.m_damage =
        detail.m_damage * (m_effectParams * static_cast<float>(levelsAbove) * static_cast<float>(m_iCurrentLevel) + 1);
}

void RelictorEffector_DamageAmplify_Listener::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType,
                                                           [[maybe_unused]] int mapId) {
    ReleaseAllTowers();
}

void RelictorEffector_DamageAmplify_Listener::OnTowerDestroyed(UnitEntity& tower) {
    auto* const unit = As<TowerBehavior>(&tower);
    // The erase doubles as a test that the tower was still held, so one that has been released
    // already is not released again.
    if (unit && m_validTowerSet.erase(tower.InstanceId()) > 0) ReleaseTower(*unit);
}

std::vector<Ref<TowerBehavior>> RelictorEffector_DamageAmplify_Listener::ValidTowers() const {
    std::vector<Ref<TowerBehavior>> towers;
    for (const auto& [id, tower] : m_validTowerSet) {
        if (Ref<TowerBehavior> live = tower.lock()) towers.push_back(std::move(live));
    }
    return towers;
}

void RelictorEffector_DamageAmplify_Listener::AddTower(TowerBehavior& tower) {
    // Both tests come before the insertion, so every tower in the set had an attacker to register
    // with when it joined.
    if (As<PetBehavior>(&tower) || !tower.m_attacker) return;
    // A failed insertion means that both hooks are in place; going on would register them a second
    // time.
    if (!m_validTowerSet.try_emplace(tower.InstanceId(), Share(&tower)).second) return;
    tower.m_attacker->Regist(this);
    tower.RegisterBeforeDestroyCallback({this, &RelictorEffector_DamageAmplify_Listener::OnTowerDestroyed});
}

void RelictorEffector_DamageAmplify_Listener::ReleaseTower(TowerBehavior& tower) {
    if (tower.m_attacker) tower.m_attacker->Deregist(this);
    tower.DeregisterBeforeDestroyCallback({this, &RelictorEffector_DamageAmplify_Listener::OnTowerDestroyed});
}

void RelictorEffector_DamageAmplify_Listener::ReleaseAllTowers() {
    // The strong references are taken before the set is cleared and keep the towers alive through
    // the loop. Towers that are gone already are left out, as there is nothing left to unhook.
    const std::vector<Ref<TowerBehavior>> towers = ValidTowers();
    m_validTowerSet.clear();
    for (const Ref<TowerBehavior>& tower : towers)
        ReleaseTower(*tower);
}

}  // namespace OrvixLogic
