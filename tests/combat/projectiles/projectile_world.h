#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/entity_manager.h"
#include "battle/game_manager.h"
#include "battle/manager_interfaces.h"
#include "battle/stage/phase_manager.h"
#include "battle/test_managers.h"
#include "combat/projectiles/projectile_behavior.h"
#include "combat/projectiles/projectile_manager.h"
#include "combat/towers/tower_behavior.h"
#include "config/rows/tower_rows.h"
#include "presentation/views/monster_view_manager.h"
#include "support/battle_fixture.h"

namespace OrvixLogic::test {

/// Monster views that put every unit's hit point one unit above its position.
class RaisedHitPoints : public Journaling<IManager>, public IMonsterViewGetInterface {
public:
    Vector3 GetHitPointPosition(UnitEntity& unit) override { return unit.position + Vector3{0, 1, 0}; }
};

/// Writes down a projectile's events, and runs `onUpdate` and `onFinish` in them.
class FlightJournal : public Object, public IProjectileBahaviorCallback {
public:
    void Update(ProjectileBehavior& projectile) override {
        ++updates;
        if (onUpdate) onUpdate(projectile);
    }
    void Finish(ProjectileBehavior& projectile) override {
        ++finishes;
        if (onFinish) onFinish(projectile);
    }

    int updates = 0;
    int finishes = 0;
    std::function<void(ProjectileBehavior&)> onUpdate;
    std::function<void(ProjectileBehavior&)> onFinish;
};

/// A logged-in battle with a projectile manager and towers whose rows give the three motions:
/// 901 `Lock` at 20 a second, 902 `Delay` of 300 ms, 903 `Lock_parabolic` at 20 a second, 904 `Lock` at speed 0.
class ProjectileTest : public ::testing::Test {
protected:
    static constexpr int LOCKED = 901;
    static constexpr int DELAYED = 902;
    static constexpr int PARABOLIC = 903;
    static constexpr int STANDING = 904;

    ProjectileTest() {
        battle.tables.LoadSample();
        battle.tables.Put<TowerDataItem>(R"([
            {"id": 901, "tower_class": 1, "bullet_motion_mode": 0, "bullet_params": 200000},
            {"id": 902, "tower_class": 1, "bullet_motion_mode": 1, "bullet_params": 300},
            {"id": 903, "tower_class": 1, "bullet_motion_mode": 2, "bullet_params": 200000},
            {"id": 904, "tower_class": 1, "bullet_motion_mode": 0, "bullet_params": 0}])");
        GameManager::OnBeforeInitManager = [this] {
            GameManager& game = GameManager::Instance();
            BattleFixture::KeepOnlyManagers<EntityManager>();
            if (withStages && !game.FindManager<PhaseManager>()) game.AddManager(Make<PhaseManager>());
            if (!game.FindManager<ProjectileManager>()) game.AddManager(Make<ProjectileManager>());
            if (withViews) game.AddManager(Make<RaisedHitPoints>());
        };
    }

    void Login() { battle.Login(); }

    ProjectileManager& Projectiles() const { return *battle.Game().Get<ProjectileManager>(); }

    /// A tower of that row, off the stage, so that it never attacks.
    Ref<TowerBehavior> Tower(int id) const { return EntityManager::Instantiate<TowerBehavior>(id, nullptr); }

    /// A unit standing at the point, to be followed.
    static Ref<UnitEntity> Target(Vector3 at) {
        const Ref<UnitEntity> target = EntityManager::Instantiate<UnitEntity>(0, nullptr);
        target->position = at;
        return target;
    }

    template <class T = ProjectileBehavior>
    Ref<T> Shot(int towerId, Vector3 from = Vector3::ZERO) {
        return Projectiles().Spawn<T>(towerId, Tower(towerId), from, Rotation::IDENTITY);
    }

    /// Steps of `step` seconds at `speed`, straight on the projectile, until it arrives or `limit` steps have run.
    /// Returns the steps it took.
    static int FlyUntilArrived(ProjectileBehavior& projectile, float step, float speed, int limit = 1000) {
        int steps = 0;
        while (!projectile.MoveFinish() && steps < limit) {
            projectile.OnUpdate(step, speed);
            ++steps;
        }
        return steps;
    }

    BattleFixture battle;
    bool withViews = false;
    bool withStages = false;
};

}  // namespace OrvixLogic::test
