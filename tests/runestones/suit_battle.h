#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "combat/monsters/monster_manager.h"
#include "config/indexer_static.h"
#include "config/rows/rune_stone_rows.h"
#include "effects/buffs/monster_buff_controller.h"
#include "runestones/monster_bound_suit.h"
#include "runestones/rune_battle.h"

namespace OrvixLogic {

/// What a monster-bound suit hooks while it has owners: the monster's health events and buff listeners, the monster
/// manager's registry and its two static events.
struct MonsterHooks {
    std::size_t preDamage = 0;
    std::size_t postDamage = 0;
    std::size_t buffListeners = 0;
    int registry = 0;
    std::size_t spawns = 0;
    std::size_t deaths = 0;

    bool operator==(const MonsterHooks&) const = default;
};

/// The rune battle with the pieces that the suits' tests share: rows of their own, bosses, critical hits and a count
/// of the hooks on a monster.
class SuitBattleTest : public RuneBattleTest {
protected:
    static constexpr double HIT = 100;
    static constexpr int BOSS = 5;  ///< The sample's boss monster.

    /// Logs in with sharp tower 1 and blast tower 3 on the bench, where they do not attack, and a monster at the
    /// start of the path.
    void LogInWithTowers() {
        LogInWithItems();
        owner = BenchTower(1, 0);
        other = BenchTower(3, 1);
        monster = SpawnMonster();
    }

    /// Makes every entry of the type's row `entry`, before the suit is first asked for.
    void PutEntries(ERuneStoneEffectType type, const std::string& entry) {
        std::string param = entry;
        for (int level = 1; level < 9; ++level)
            param += "|" + entry;
        battle.tables.Put<RuneStoneSuitDataItem>(R"({"id": )" + std::to_string(static_cast<int>(type)) +
                                                 R"(, "effect_param": ")" + param + R"("})");
    }

    /// Frames of `FRAME` for `seconds`, the suit's own tick in each, as the manager gives it to the suits of its
    /// towers' stones.
    void SecondsTicking(ERuneStoneEffectType type, float seconds) {
        const IRuneStoneEffector::UpdateAction& update = Suit(type).OnUpdate();
        for (int frame = 0; frame < static_cast<int>(std::ceil(seconds / FRAME)); ++frame) {
            battle.Frame(FRAME);
            if (update) update(FRAME * Game().GameSpeed());
        }
    }

    /// A monster of the row `monsterId`, `distance` along path 0, with `BIG_HEALTH`.
    static Ref<MonsterBehavior> SpawnMonsterOf(int monsterId, float distance = 0) {
        Monsters().MonsterIdToMaxHealthMap()[monsterId] = Value(BIG_HEALTH);
        const Ref<MonsterBehavior> monster = Monsters().Spawn(monsterId, Maps().GetMonsterPath(0, 0), distance,
                                                              MonsterManager::ESpawnMonsterType::Manual);
        if (monster) Monsters().GetAllMonster().push_back(monster);  // As a split lists its monsters.
        return monster;
    }

    /// `Hit`, as the tower's critical roll leaves a critical hit.
    static double CriticalHit(TowerBehavior& tower, MonsterBehavior& monster, double damage,
                              EDamageType type = EDamageType::Sharp, EDamageBy by = EDamageBy::TowerProjectile) {
        const double before = monster.m_health->Health().ToDouble();
        const Ref<DamageDetail> detail = Make<DamageDetail>(Share(&tower), Share(&monster), Value(damage), type, by);
        detail->m_bIsCritical = true;
        monster.m_health->ApplyDamage(*detail, false);
        return before - monster.m_health->Health().ToDouble();
    }

    static MonsterHooks Hooks(const MonsterBehavior& monster) {
        return {monster.m_health->OnPreDamage.Count(),
                monster.m_health->OnPostDamage.Count(),
                monster.m_buffController->m_allRegistedCB.size(),
                Monsters().Get<IMonsterManagerCallback>().Count(),
                MonsterManager::OnSpawnMonster.Count(),
                MonsterManager::OnMonsterDead.Count()};
    }

    static MonsterBoundSuit& MonsterSuit(ERuneStoneEffectType type) { return *As<MonsterBoundSuit>(&Suit(type)); }

    /// The monster's instance of the buff, or null.
    static Ref<UBuffDataStore> BuffOn(const MonsterBehavior& monster, int buffId) {
        return monster.m_buffController->GetBuff(IndexerStatic::GetBuff(buffId));
    }
    static void AttachBuffTo(MonsterBehavior& monster, int buffId, const Ref<UnitEntity>& source, float seconds) {
        monster.m_buffController->AttachBuff(IndexerStatic::GetBuff(buffId), source, seconds);
    }
    static void DetachBuffFrom(MonsterBehavior& monster, int buffId) {
        monster.m_buffController->DetachBuff(IndexerStatic::GetBuff(buffId));
    }

    Ref<TowerBehavior> owner;  ///< The tower that a test makes an owner.
    Ref<TowerBehavior> other;
    Ref<MonsterBehavior> monster;
};

}  // namespace OrvixLogic
