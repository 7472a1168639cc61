#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/rows/effect_rows.h"
#include "config/rows/rune_stone_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/buffs/tower_buff_controller.h"
#include "runestones/rune_stone_effector_factory.h"
#include "runestones/suit_battle.h"
#include "runestones/tower_bound_suit.h"
#include "support/log_capture.h"

namespace OrvixLogic {

/// A suit row, or a buff table, that the suit cannot use.
struct UnusableRow {
    ERuneStoneEffectType type;
    std::string param;  ///< The row's `effect_param`; empty for the sample's.
    bool noBuffs;       ///< The buff table is left without the suit's buffs.
    std::string logged;
};

inline void PrintTo(const UnusableRow& row, std::ostream* out) {
    *out << RuneStoneEffectName(row.type) << " \"" << row.param << "\"";
}

/// What tower-bound suits hook on one tower: its attacker's and buff controller's listeners.
struct TowerHooks {
    std::size_t attacker = 0;
    std::size_t buffs = 0;

    bool operator==(const TowerHooks&) const = default;
};

inline void PrintTo(const TowerHooks& hooks, std::ostream* out) {
    *out << "{attacker " << hooks.attacker << ", buffs " << hooks.buffs << "}";
}

/// The rune battle with towers on the stage and hits dealt through a tower's own hit pipeline, so that the suits'
/// damage phases and the critical roll run as in a shot. Stage slots stand at x = 0, 4, 8, 12 and 16 (z = 6); the
/// sample's tower 1 is sharp with a range of 4, tower 3 blast with 3.5, tower 5 magic with 4, tower 7 summons.
/// Towers hit critically only as a test says, and monsters stand still. The owners a test adds are taken away before
/// the logout.
class TowerSuitBattleTest : public SuitBattleTest {
protected:
    void TearDown() override {
        for (const auto& [type, towerId] : owned)
            RemoveOwner(type, towerId);
    }

    void Own(ERuneStoneEffectType type, int towerId, int level = 0, EItemQuality quality = EItemQuality::Rare) {
        AddOwner(type, towerId, level, quality);
        owned.emplace_back(type, towerId);
    }

    /// The factory makes no suit of such a row, and says why.
    void ExpectRefused(const UnusableRow& row) {
        if (!row.param.empty()) {
            battle.tables.Put<RuneStoneSuitDataItem>(R"({"id": )" + std::to_string(static_cast<int>(row.type)) +
                                                     R"(, "effect_param": ")" + row.param + R"("})");
        }
        if (row.noBuffs) battle.tables.Set<BuffDataItem>(R"({"id": 10102, "buff_type": 2})");
        LogCapture log;
        EXPECT_EQ(RuneStoneEffectorFactory::Spawn(row.type), nullptr);
        EXPECT_TRUE(log.Has(row.logged)) << testing::PrintToString(log.Lines());
    }

    /// A tower of the row on a stage slot, which hits critically only when a test says so.
    static Ref<TowerBehavior> StageTower(int towerId, int slot) {
        EXPECT_GE(Towers().SpawnAtStage(towerId, slot, SpawnTowerType::LoadData), 0);
        const auto found = Towers().StageLocation2TowerMap().find(slot);
        if (found == Towers().StageLocation2TowerMap().end()) return nullptr;
        SetCriticalChance(*found->second, 0);
        return found->second;
    }
    /// The same on a bench slot, where it does not attack.
    static Ref<TowerBehavior> BenchTower(int towerId, int slot) {
        const Ref<TowerBehavior> tower = RuneBattleTest::BenchTower(towerId, slot);
        if (tower) SetCriticalChance(*tower, 0);
        return tower;
    }

    /// A monster that does not move.
    static Ref<MonsterBehavior> StandingMonster(float distance = 0) {
        const Ref<MonsterBehavior> monster = SpawnMonster(distance);
        if (monster) monster->m_multiAdditive->Get(EMonsterAdditiveSourceType::Buff)->m_moveSpeedPercent = -1;
        return monster;
    }

    /// A hit of `damage` through the tower's hit pipeline, as its projectile's would be, without its effects; what the
    /// monster's health lost.
    static double Strike(TowerBehavior& tower, MonsterBehavior& monster, double damage = HIT,
                         EDamageType type = EDamageType::Sharp, EDamageBy by = EDamageBy::TowerProjectile) {
        const double before = monster.m_health->Health().ToDouble();
        tower.m_attacker->DamageMonster(nullptr, monster, Value(damage), type, by, false);
        return before - monster.m_health->Health().ToDouble();
    }

    /// The tower's own shot: the damage of a shot now, with every bonus of the tower, through the same pipeline.
    static double Shot(TowerBehavior& tower, MonsterBehavior& monster) {
        const double before = monster.m_health->Health().ToDouble();
        tower.m_attacker->DamageMonster(nullptr, monster);
        return before - monster.m_health->Health().ToDouble();
    }

    /// The tower's critical chance becomes `chance`: 1 or more makes every hit critical, 0 or less none.
    static void SetCriticalChance(TowerBehavior& tower, float chance) {
        TowerAdditive& record = *tower.m_multiAdditive->Get(ETowerAdditiveSourceType::Buff);
        record.m_critChance += chance - tower.m_attacker->CritChance();
    }

    /// Game time: the battle's frames, and the suits' updates as the rune-stone manager gives them.
    void Play(float seconds, const std::vector<ERuneStoneEffectType>& ticking = {}) {
        for (float played = 0; played < seconds; played += FRAME) {
            battle.Frame(FRAME);
            for (const ERuneStoneEffectType type : ticking) {
                if (const auto& update = Suit(type).OnUpdate()) update(FRAME * Game().GameSpeed());
            }
        }
    }

    /// A rebirth onto map 2, as the server answers one: every unit of the old map is destroyed. Then the map change
    /// that the rune-stone manager hands the suits of its active stones, for `suits` that a test gave owners itself.
    void Rebirth(const std::vector<ERuneStoneEffectType>& suits = {}) {
        battle.state->curMap = 2;
        battle.Deliver("respReborn",
                       {std::uint32_t{0}, std::uint8_t{2}, std::uint32_t{21}, std::uint32_t{4}, std::uint64_t{7}});
        for (const ERuneStoneEffectType type : suits) {
            if (const auto& reborn = Suit(type).OnReborn()) reborn();
        }
    }

    /// The record under the key, or null.
    static Ref<TowerAdditive> RecordOf(const TowerBehavior& tower, ETowerAdditiveSourceType key) {
        const auto found = tower.m_multiAdditive->m_map.find(key);
        return found == tower.m_multiAdditive->m_map.end() ? nullptr : found->second;
    }

    static bool HasBuff(const TowerBehavior& tower, int buffId) {
        return tower.m_buffController->HasBuff(IndexerStatic::GetBuff(buffId));
    }
    static Ref<UBuffDataStore> BuffOn(const TowerBehavior& tower, int buffId) {
        return tower.m_buffController->GetBuff(IndexerStatic::GetBuff(buffId));
    }

    static TowerHooks Hooks(const TowerBehavior& tower) {
        return {tower.m_attacker->m_allRegistedCB.size(), tower.m_buffController->m_allRegistedCB.size()};
    }
    static std::size_t TowerManagerListeners() { return Towers().m_allRegistedCB.size(); }

    static TowerBoundSuit& TowerSuit(ERuneStoneEffectType type) { return *As<TowerBoundSuit>(&Suit(type)); }

    std::vector<std::pair<ERuneStoneEffectType, int>> owned;
};

}  // namespace OrvixLogic
