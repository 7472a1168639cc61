#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle/map/game_map_manager.h"
#include "battle/sample_battle.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/rows/science_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "progression/science/science_tree_manager.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

/// The sample with every manager and a science table of the test's own, logged in with the battle tower of class 1
/// and no wave. The role's science requests are written down ("up 3", "reset").
class ScienceBattleTest : public SampleBattleTest {
protected:
    static constexpr int MONSTER = 1;  ///< A plain monster of the sample, on path 0.
    static constexpr int BOSS = 5;

    /// The whole science table, before `LogInScience`. Cells that are left out are 0 or empty.
    void SetNodes(std::string_view rows) { battle.tables.Set<ScienceDataItem>(rows); }

    void LogInScience() {
        battle.role->reqUpLevelScience = [this](std::uint8_t id) { requests.push_back(fmt::format("up {}", id)); };
        battle.role->reqResetScience = [this] { requests.push_back("reset"); };
        LogIn();
        Monsters().ClearAndStopSpawn();
        science = Game().Get<ScienceTreeManager>();
        ASSERT_TRUE(science);
    }

    UScienceDataStore& Node(std::uint32_t id) const { return *science->AllScienceStoreDataMap().at(id); }

    /// The server's list of levels, as pairs of node id and level.
    static void DeliverLevels(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& levels) {
        std::vector<Ref<Drovik::Science>> sciences;
        for (const auto& [id, level] : levels) {
            const auto science = Make<Drovik::Science>();
            science->Id = id;
            science->Level = level;
            sciences.push_back(science);
        }
        BattleFixture::Deliver("ntfScienceList", {sciences, std::vector<Ref<Drovik::UsedTalent>>()});
    }

    static void LevelUpAnswer(std::uint8_t id, std::uint32_t errorCode = 0) {
        BattleFixture::Deliver("respUpLevelScience", {errorCode, id});
    }

    /// The class's science record as its towers hold it, through the sample's first tower of the class.
    TowerAdditive& ClassRecord(int towerClass) const {
        constexpr int FIRST_TOWER[] = {0, 1, 3, 5, 7};
        return *science->GetTowerAdditive(*IndexerStatic::GetTower(FIRST_TOWER[towerClass]));
    }

    /// A monster of the row, `distance` along path 0, that stands still.
    static Ref<MonsterBehavior> SpawnMonster(double health = 1e9, int monsterId = MONSTER, float distance = 0) {
        Monsters().MonsterIdToMaxHealthMap()[monsterId] = Value(health);
        Ref<MonsterBehavior> monster = Monsters().Spawn(monsterId, Game().Get<GameMapManager>()->GetMonsterPath(0, 0),
                                                        distance, MonsterManager::ESpawnMonsterType::Manual);
        EXPECT_TRUE(monster);
        if (!monster) return nullptr;
        Monsters().GetAllMonster().push_back(monster);  // As a split lists its monsters.
        return monster;
    }

    static void Stand(MonsterBehavior& monster) {
        monster.m_multiAdditive->Get(EMonsterAdditiveSourceType::Buff)->m_moveSpeedPercent = -1;
    }

    /// A tower of the row on a stage slot, which reaches the whole path and hits critically only when told to.
    static Ref<TowerBehavior> StageTower(int towerId, int slot) {
        EXPECT_GE(Towers().SpawnAtStage(towerId, slot, SpawnTowerType::LoadData), 0);
        const auto found = Towers().StageLocation2TowerMap().find(slot);
        if (found == Towers().StageLocation2TowerMap().end()) return nullptr;
        TowerAdditive& buffs = *found->second->m_multiAdditive->Get(ETowerAdditiveSourceType::Buff);
        buffs.m_rangePercent = 10;
        SetCriticalChance(*found->second, 0);
        return found->second;
    }

    /// 1 or more makes every hit critical, 0 or less none.
    static void SetCriticalChance(TowerBehavior& tower, float chance) {
        TowerAdditive& record = *tower.m_multiAdditive->Get(ETowerAdditiveSourceType::Buff);
        record.m_critChance += chance - tower.m_attacker->CritChance();
    }

    void Play(float seconds) {
        for (float played = 0; played < seconds; played += FRAME)
            battle.Frame(FRAME);
    }

    std::vector<std::string> requests;
    ScienceTreeManager* science = nullptr;
};

}  // namespace OrvixLogic
