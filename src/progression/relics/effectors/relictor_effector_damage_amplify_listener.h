#pragma once

#include <vector>

#include "battle/map_events.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_manager_callback.h"
#include "config/enums/damage_type.h"
#include "platform/core/ordered_map.h"
#include "progression/relics/effectors/relictor_effector_base.h"

namespace OrvixLogic {

class GameMapManager;
class ResourceManager;
class TowerManager;

/// `TowerExtraLevelDamageAmplify`: towers merged above the builder's level hit harder with one damage type
/// (`effect_params1`): each hit of that type by a tower L levels above the builder deals (1 + `effect_params` / 10000 ×
/// L × the relic's level) times its damage.
///
/// While attached it hears the attacks of every tower but the pets, those on the map when it attaches and those built
/// later. It lets go of a tower when the tower is destroyed and of all of them when a map loads, since the new map's
/// towers join as they spawn.
class RelictorEffector_DamageAmplify_Listener : public RelictorEffectorBase,
                                                public ITowerManagerCallback,
                                                public ITowerAttackerCallback {
public:
    explicit RelictorEffector_DamageAmplify_Listener(RelictorData& data);

    void Attach(int level) override;
    void Detach() override;

    // ITowerManagerCallback.
    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) override;
    void OnSellTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] Value coin) override {}
    void OnDragTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] EMoveTowerResult result) override {}
    void OnTowerDataChanged([[maybe_unused]] TowerData& towerData) override {}
    void OnFinishInitTower() override {}
    void OnSetStageLock([[maybe_unused]] int id, [[maybe_unused]] bool isLock) override {}
    void OnUnlockStage([[maybe_unused]] int id) override {}

    // ITowerAttackerCallback.
    void OnBeginAttack([[maybe_unused]] TowerAttacker& attacker) override {}
    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;
    void OnEndAttack([[maybe_unused]] TowerAttacker& attacker) override {}

    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);
    void OnTowerDestroyed(UnitEntity& tower);

    EDamageType DamageType() const { return m_params1; }
    /// The towers whose attacks it hears, in the order they joined.
    std::vector<Ref<TowerBehavior>> ValidTowers() const;

private:
    /// Starts hearing the tower's attacks, unless it does already or the tower is a pet.
    void AddTower(TowerBehavior& tower);
    void ReleaseTower(TowerBehavior& tower);
    void ReleaseAllTowers();

    int m_iCurrentLevel = 0;
    EDamageType m_params1;
    bool m_bListening = false;
    /// By the tower's instance id; held weakly, the tower's attacker holds this.
    OrderedMap<ObjectId, Weak<TowerBehavior>> m_validTowerSet;
    Weak<TowerManager> m_towerManager;
    Weak<GameMapManager> m_gameMapManager;
    Weak<ResourceManager> m_resourceManager;
};

}  // namespace OrvixLogic
