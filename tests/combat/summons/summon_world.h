#pragma once

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "combat/monsters/monster_world.h"
#include "combat/summons/summon_manager.h"
#include "config/rows/effect_rows.h"
#include "config/rows/monster_rows.h"
#include "config/rows/tower_rows.h"
#include "effects/effectors/unit_effector.h"
#include "effects/targets/effect_units.h"

namespace OrvixLogic::test {

class FakeTowerController : public UnitComponent, public IEffectTowerController {
public:
    bool IgnoreInvisible() const override { return ignoreCount > 0; }
    void SetIgnoreInvisible(bool enable, int count) override { ignoreCount += enable ? count : -count; }

    int ignoreCount = 0;
};

/// Deals the effect's own number as damage, and notes every hit instead of dealing it.
class FakeTowerAttacker : public UnitComponent, public IEffectTowerAttacker {
public:
    struct Hit {
        UnitEntity* source;
        UnitEntity* monster;
        double damage;
        EDamageBy by;
    };

    Value GetDamage(float damage) override { return Value(static_cast<double>(damage)); }
    void DamageMonster(const Ref<UnitEntity>& source, UnitEntity& monster, Value damage, EDamageType /*damageType*/,
                       EDamageBy damageBy, bool /*attachEffect*/) override {
        hits.push_back({source.get(), &monster, damage.ToDouble(), damageBy});
    }

    std::vector<Hit> hits;
};

/// A tower as the summons and their effects see it: its targeting, attacker and effector.
class FakeTower : public UnitEntity, public IEffectTower {
public:
    FakeTower() {
        AddComponent<FakeTowerController>();
        AddComponent<FakeTowerAttacker>();
        AddComponent<TowerEffector>();
    }

    TowerAdditiveTable& MultiAdditive() override { return *table; }
    FakeTowerController& Controller() const { return *GetComponent<FakeTowerController>(); }
    std::vector<FakeTowerAttacker::Hit>& Hits() const { return GetComponent<FakeTowerAttacker>()->hits; }

    const Ref<TowerAdditiveTable> table = Make<TowerAdditiveTable>();
};

/// Writes what the summons and the manager announce: "spawn 9001", "over", "pre 2", "blast 1" (the counts of the
/// lists), each prefixed by the step in which it came when `step` is set.
class SummonJournal : public Object, public ISummonBehaviorCallback, public ISummonManagerCallback {
public:
    explicit SummonJournal(std::string name = "") : name(std::move(name)) {}

    void OnOverTime(SummonBehavior& /*source*/) override { Note("over"); }
    void OnPreAttachEffect(SummonBehavior& /*source*/, std::vector<Ref<EffectData>>& effectDataList) override {
        if (onPreAttach) onPreAttach(effectDataList);
        Note(fmt::format("pre {}", effectDataList.size()));
    }
    void OnBlast(SummonBehavior& /*source*/, const std::vector<Ref<UnitEntity>>& targetList) override {
        Note(fmt::format("blast {}", targetList.size()));
    }
    void OnSpawnSummon(SummonBehavior& summon) override { Note(fmt::format("spawn {}", summon.m_id)); }

    void Note(const std::string& call) { calls.push_back(name + (step ? fmt::format("{} ", *step) : "") + call); }

    std::string name;
    const int* step = nullptr;
    std::vector<std::string> calls;
    std::function<void(std::vector<Ref<EffectData>>& effects)> onPreAttach;
};

/// The monster world with the summon manager after the monster manager, and these rows: effects 90001 (damage 10
/// within 2) and 90002 (damage 5 within 6); summons of 10 s and trigger range 2, 9001 a sentry with 90001, 9002 a
/// trap with 90001 and 9003 a sentry with both; 9004 a sentry of 0.75 s with 90001; monster 3, which stands still. The
/// one path runs along the x axis.
class SummonWorld {
public:
    SummonWorld() : world(false) {
        BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
        ConfigTables& tables = world.battle.tables;
        tables.Put<MonsterDataItem>(R"({"id": 3, "type": 1, "health": 1000000, "move_speed": 0, "coin": 1})");
        tables.Put<EffectDataItem>(R"([
            {"id": 90001, "effect_type": 0, "effect_params1": 10, "target_range": 1, "range_params": 20000},
            {"id": 90002, "effect_type": 0, "effect_params1": 5, "target_range": 1, "range_params": 60000}])");
        tables.Put<SummonViewEffectDataItem>(R"({"id": 9001, "prefab": "Summon"})");
        tables.Put<SummonDataItem>(R"([
            {"id": 9001, "prefabViewId": 9001, "duration": 10000, "trigger_range": 20000, "summon_type": 2,
             "effect": "90001"},
            {"id": 9002, "prefabViewId": 9001, "duration": 10000, "trigger_range": 20000, "summon_type": 0,
             "effect": "90001"},
            {"id": 9003, "prefabViewId": 9001, "duration": 10000, "trigger_range": 20000, "summon_type": 2,
             "effect": "90001,90002"},
            {"id": 9004, "prefabViewId": 9001, "duration": 750, "trigger_range": 20000, "summon_type": 2,
             "effect": "90001"}])");
        const Action previous = GameManager::OnBeforeInitManager;
        GameManager::OnBeforeInitManager = [previous, summons = summons] {
            previous();
            GameManager::Instance().AddManager(summons);
        };
        world.battle.Login();
        world.monsters->MonsterIdToMaxHealthMap()[3] = Value(1000000.0);
    }

    /// A standing monster `x` along the path.
    Ref<MonsterBehavior> Monster(float x) {
        const Ref<MonsterBehavior> monster =
            world.monsters->Spawn(3, world.map->paths, x, MonsterManager::ESpawnMonsterType::Stage);
        world.Live().push_back(monster);
        return monster;
    }

    Ref<SummonBehavior> Summon(int id, const Ref<UnitEntity>& owner, Vector3 position = {}) {
        return summons->Spawn<SummonBehavior>(id, owner, position, Rotation::IDENTITY);
    }

    /// One fixed step of the entity manager: 0.125 s of game time by default.
    void Step(float deltaTime = 1.0f / 16, float gameSpeed = 2) {
        world.battle.Game().Get<EntityManager>()->FixedUpdate(deltaTime, gameSpeed);
    }

    MonsterWorld world;
    const Ref<SummonManager> summons = Make<SummonManager>();
    const Ref<FakeTower> tower = Make<FakeTower>();
};

}  // namespace OrvixLogic::test
