#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/economy/big_value_cache_manager.h"
#include "combat/attacks/tower_attack_mode.h"
#include "combat/monsters/monster_world.h"
#include "combat/projectiles/projectile_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/records/tower_data.h"
#include "config/rows/tower_rows.h"

namespace OrvixLogic::test {

/// One hit as the attacker's first damage phase saw it.
struct SeenHit {
    ObjectId monster;
    Value damage;
    int batch;  ///< Of the projectile that delivered it.
};

/// Writes down a tower's hits, and lets `fireFactor` change each shot's damage as it is fired.
class HitJournal : public Object, public ITowerAttackerCallback {
public:
    void OnBeginAttack(TowerAttacker& /*attacker*/) override {}
    void OnEndAttack(TowerAttacker& /*attacker*/) override {}
    void OnFire(TowerAttacker& /*attacker*/, UnitEntity& /*projectile*/, ValueWarpper& value) override {
        ++fired;
        value.m_value = value.m_value * fireFactor;
    }
    void OnPreDamagePhase1(TowerAttacker& /*attacker*/, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override {
        const Ref<ProjectileBehavior> projectile = As<ProjectileBehavior>(Share(&source));
        hits.push_back({target.InstanceId(), detail.m_damage, projectile ? projectile->Item(TOWER_BULLET_BATCH) : -1});
    }

    int HitsOn(const Ref<MonsterBehavior>& monster) const {
        int count = 0;
        for (const SeenHit& hit : hits)
            count += hit.monster == monster->InstanceId() ? 1 : 0;
        return count;
    }

    double fireFactor = 1;
    int fired = 0;
    std::vector<SeenHit> hits;
};

/// The monster world with a projectile manager, monsters of id 7 that stand still on the path along the x axis and
/// take any number of hits, and towers of every attack mode at (-2, 0, 0), off the stage, so that they never attack
/// by themselves: the tests fire their modes.
///
/// 801 Default, `Lock` at 20 a second; 802 Default, `Delay` 200 ms; 803 Blast of radius 2.5; 804 Through 4 units past
/// the monster; 805 Spelling of range 3, its beam at 5 a second; 806 Bounce of 2 more hits.
class AttackTest : public ::testing::Test {
protected:
    static constexpr int STANDING = 7;

    AttackTest() : AttackTest("[]", [] {}) {}

    /// With more tower rows, and more managers made after the others.
    AttackTest(std::string_view moreTowers, const Action& moreManagers) : world(false) {
        world.battle.tables.Put<MonsterDataItem>(
            R"([{"id": 7, "type": 1, "health": 2000000000, "move_speed": 1, "coin": 1}])");
        world.battle.tables.Put<TowerDataItem>(R"([
            {"id": 801, "tower_class": 1, "damage": 10, "attack_mode": 0, "bullet_motion_mode": 0, "bullet_params": 200000},
            {"id": 802, "tower_class": 1, "damage": 10, "attack_mode": 0, "bullet_motion_mode": 1, "bullet_params": 200},
            {"id": 803, "tower_class": 1, "damage": 10, "attack_mode": 1, "attack_params": 25000,
             "bullet_motion_mode": 0, "bullet_params": 200000},
            {"id": 804, "tower_class": 1, "damage": 10, "attack_mode": 2, "attack_params": 40000,
             "bullet_motion_mode": 0, "bullet_params": 200000},
            {"id": 805, "tower_class": 1, "damage": 10, "attack_mode": 3, "range": 30000,
             "bullet_motion_mode": 0, "bullet_params": 50000},
            {"id": 806, "tower_class": 1, "damage": 10, "attack_mode": 4, "attack_params": 2,
             "bullet_motion_mode": 0, "bullet_params": 200000}])");
        world.battle.tables.Put<TowerDataItem>(moreTowers);
        world.battle.tables.Put<SummonViewEffectDataItem>(R"({"id": 9060, "prefab": "Summon"})");
        world.battle.tables.Put<SummonDataItem>(R"({"id": 60, "prefabViewId": 9060, "duration": 3000})");
        const Action monsterManagers = GameManager::OnBeforeInitManager;
        GameManager::OnBeforeInitManager = [monsterManagers, moreManagers] {
            monsterManagers();
            GameManager::Instance().AddManager(Make<ProjectileManager>());
            moreManagers();
        };
        world.battle.Login();
        BigValueCacheManager::s_builderLevelCache = 1;
        BigValueCacheManager::s_towerDamageCoefCache = Value(1.0);
    }

    /// A standing monster `distance` along the path, at (distance, 0, 0).
    Ref<MonsterBehavior> Monster(float distance) {
        world.monsters->MonsterIdToMaxHealthMap()[STANDING] = Value(2e9);
        const Ref<MonsterBehavior> monster =
            world.monsters->Spawn(STANDING, world.map->paths, distance, MonsterManager::ESpawnMonsterType::Manual);
        world.Live().push_back(monster);  // As a wave does.
        return monster;
    }

    /// A tower of the row with its attacker ready, its hits written into `journal`, and the mode of its row.
    Ref<TowerBehavior> Tower(int id) {
        const Ref<TowerBehavior> tower =
            EntityManager::Instantiate<TowerBehavior>(id, nullptr, {-2, 0, 0}, Rotation::IDENTITY);
        tower->SetData(tower->Data());
        tower->m_attacker->Regist(journal.get());
        mode = TowerAttackModeFactory::Spawn(*tower, tower->Data()->m_eAttackMode);
        return tower;
    }

    ProjectileManager& Projectiles() const { return *world.battle.Game().Get<ProjectileManager>(); }

    /// The projectiles in flight, stepped straight until none is left or `limit` steps have run.
    void FlyAll(int limit = 200) {
        for (int step = 0; step < limit && !Projectiles().AllProjectile().empty(); ++step) {
            const std::vector<Ref<ProjectileBehavior>> flying = Projectiles().AllProjectile();
            for (const Ref<ProjectileBehavior>& projectile : flying)
                projectile->OnUpdate(1.0f / 16, 1);
        }
    }

    MonsterWorld world;
    const Ref<HitJournal> journal = Make<HitJournal>();
    Ref<ATowerAttackMode> mode;
};

}  // namespace OrvixLogic::test
