#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "battle/map/game_map_manager.h"
#include "battle/sample_battle.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/indexer_static.h"
#include "config/rows/skill_rows.h"
#include "config/rows/tower_rows.h"
#include "effects/cycle_skills/cycle_skill_manager.h"

namespace OrvixLogic::cycle_test {

/// One hit that a monster's health took: by whom, from what, and what it dealt.
struct TakenHit {
    ObjectId monster;
    EDamageBy origin;
    double damage;
};

constexpr int NORMAL = 1;  ///< The sample's monster ids.
constexpr int BOSS = 5;
constexpr int SLOW_BUFF = 10102;  ///< The tower status buffs of the sample.
constexpr int STUN_BUFF = 11206;
constexpr int FREEZE_BUFF = 11207;
constexpr int WAVE_WAIT = 3'600'000;  ///< Milliseconds.

/// A cycle challenge of the sample with every manager, entered as the module enters one: the battle tower of class 1
/// (tower 1, which never hits critically here, and whose range of 4 does not reach the path from its slot) on the
/// first stage slots, and monsters put on the path by hand. Every hit that a monster put there takes is noted.
class CycleSkillTest : public SampleBattleTest {
protected:
    CycleSkillTest() { battle.tables.Put<TowerDataItem>(R"({"id": 1, "crit_chance": 0})"); }

    /// Only these rows in the skill table, before the login.
    void SkillRows(std::string_view rows) { battle.tables.Set<CycleChallengeSkillDataItem>(rows); }

    /// Logs in, unless logged in, and enters the challenge with `towers` on the stage. Its waves wait for an hour:
    /// the monsters of a test are those that it puts on the path.
    void EnterChallenge(int towers = 1) {
        if (!Game().Get<CycleSkillManager>()) LogIn();
        battle.state->inCycleChallenge = true;
        Maps().StartCycleChallenge(2, 1);
        FillStage(towers);
        Stage().SetCurrentLevelAndStartSpawn(Stage().CurrentMapLevel(), WAVE_WAIT);
    }

    void LeaveChallenge() {
        battle.state->inCycleChallenge = false;
        Maps().EndCycleChallenge();
    }

    static CycleSkillManager& Skills() { return *Game().Get<CycleSkillManager>(); }
    static GameMapManager& Maps() { return *Game().Get<GameMapManager>(); }
    static PhaseManager& Stage() { return *Game().Get<PhaseManager>(); }
    static TowerBehavior& Tower(int slot = 0) { return *Towers().GetStageTowers().at(static_cast<std::size_t>(slot)); }

    /// A monster `distance` along path 0, listed as a wave's would be.
    Ref<MonsterBehavior> Spawn(int id, float distance) {
        const Ref<MonsterBehavior> monster =
            Monsters().Spawn(id, Maps().GetMonsterPath(0, 0), distance, MonsterManager::ESpawnMonsterType::Manual);
        Monsters().GetAllMonster().push_back(monster);
        monster->m_health->OnPostDamage.Add(
            [this, id = monster->InstanceId()](DamageDetail& detail, Value dealt, Value /*overflow*/) {
                hits.push_back({id, detail.m_damageBy, dealt.ToDouble()});
            });
        return monster;
    }

    /// A boss of the challenge, dead at once.
    void KillBoss() {
        const Ref<MonsterBehavior> boss = Spawn(BOSS, 15);
        boss->m_health->Lose(boss->m_health->MaxHealth());
    }

    /// The panel that the next three boss deaths open, and the upgrade of the skill on it.
    void Raise(std::uint32_t skillId) {
        for (unsigned boss = 0; boss < CycleSkillManager::BOSSES_PER_PANEL; ++boss)
            KillBoss();
        for (const Ref<UCycleChangeSkillDataStore>& store : Skills().ActivateSkillList()) {
            if (store->Data()->ID() == skillId) {
                Skills().TryUpgradeSkillLevel(store);
                return;
            }
        }
        ADD_FAILURE() << "skill " << skillId << " is not on offer";
    }

    static Ref<UCycleChangeSkillDataStore> Store(std::uint32_t skillId) {
        for (const Ref<UCycleChangeSkillDataStore>& store : Skills().AllSkillList()) {
            if (store->Data()->ID() == skillId) return store;
        }
        return nullptr;
    }

    /// A hit of the first stage tower as its own shots deal them, without their effects.
    static void TowerHit(MonsterBehavior& monster, double damage, EDamageBy origin = EDamageBy::TowerProjectile) {
        Tower().m_attacker->DamageMonster(nullptr, monster, Value(damage), EDamageType::Sharp, origin, false);
    }

    /// The buff, of the first stage tower, for 10 s; the monster shows it from the next step on.
    void Debuff(MonsterBehavior& monster, int buffId) {
        monster.m_buffController->AttachBuff(IndexerStatic::GetBuff(buffId), Share(&Tower()), 10);
        Step();
    }

    /// One fixed step of the battle.
    void Step() { battle.Frame(1.0f / 30); }

    /// The damage of the hits of that origin on the monster, in order.
    std::vector<double> Hits(const MonsterBehavior& monster, EDamageBy origin) const {
        std::vector<double> damage;
        for (const TakenHit& hit : hits) {
            if (hit.monster == monster.InstanceId() && hit.origin == origin) damage.push_back(hit.damage);
        }
        return damage;
    }

    std::vector<TakenHit> hits;
};

}  // namespace OrvixLogic::cycle_test
