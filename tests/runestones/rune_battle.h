#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/map/game_map_manager.h"
#include "battle/sample_battle.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/tower_behavior.h"
#include "runestones/rune_stone_manager.h"
#include "runestones/rune_stone_suit.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

/// One hit as a monster's health took it.
struct TakenHit {
    int attacker = 0;  ///< The unit id.
    EDamageBy by = EDamageBy::Invalid;
    EDamageType type = EDamageType::All;
    double damage = 0;
};

/// The sample with every manager, logged in with the items of `battleTowers` at `itemQuality`, and no wave: the
/// monsters are those a test spawns, and hits are dealt by hand, so that a figure worked out by hand is the battle's.
class RuneBattleTest : public SampleBattleTest {
public:
    /// A stone record as the server sends it.
    static Ref<Drovik::RuneStoneInfo> Stone(std::uint64_t uid, int type, EItemQuality quality = EItemQuality::Rare,
                                            int level = 1, ERuneStoneDamageType damageType = ERuneStoneDamageType::All,
                                            int tower = 0, int index = 0);

protected:
    static constexpr int MONSTER = 1;          ///< A plain monster of the sample, on path 0 of length 20.
    static constexpr double BIG_HEALTH = 1e9;  ///< More than any test deals.

    RuneBattleTest() { battleTowers = {1, 3}; }

    /// Logs in, with the items at `itemQuality` first; the waves are stopped unless `waves`.
    void LogInWithItems(EItemQuality itemQuality = EItemQuality::Normal, bool waves = false);

    static RuneStoneManager& Runes() { return *Game().Get<RuneStoneManager>(); }
    static GameMapManager& Maps() { return *Game().Get<GameMapManager>(); }

    /// A monster `distance` along path 0, with `BIG_HEALTH`.
    static Ref<MonsterBehavior> SpawnMonster(float distance = 0);
    /// A tower of the row on a bench slot, where it does not attack.
    static Ref<TowerBehavior> BenchTower(int towerId, int slot);
    /// Deals `damage` straight into the monster's health, as a suit's extra hit is dealt, and gives what it took.
    static double Hit(TowerBehavior& tower, MonsterBehavior& monster, double damage,
                      EDamageType type = EDamageType::Sharp, EDamageBy by = EDamageBy::TowerProjectile);

    /// The suit of the type, as the manager keeps it.
    static RuneStoneSuit& Suit(ERuneStoneEffectType type);
    static void AddOwner(ERuneStoneEffectType type, int towerId, int level = 0,
                         EItemQuality quality = EItemQuality::Rare);
    static void RemoveOwner(ERuneStoneEffectType type, int towerId);

    static void DeliverStones(const std::vector<Ref<Drovik::RuneStoneInfo>>& stones);

    /// Collects every hit that the monster's health takes from now on.
    static std::shared_ptr<std::vector<TakenHit>> Record(MonsterBehavior& monster);
};

}  // namespace OrvixLogic
