/*
 * Sets up the battle that the rune stone tests share and gives them direct ways into it. A test
 * logs in first, since the managers and the tower items come from that step, then places towers
 * and monsters. From there it can deal damage straight to a monster's health, or make a tower a
 * suit owner without stones or a recipe. Stones can also be built as server records and delivered
 * as a message, which takes the manager's own path.
 */
#include "runestones/rune_battle.h"

#include <gtest/gtest.h>

#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager.h"

namespace OrvixLogic {

void RuneBattleTest::LogInWithItems(EItemQuality itemQuality, bool waves) {
    Game().Login(battle.role);
    std::vector<Ref<Drovik::BagWeapon>> records;
    for (const int tower : battleTowers) {
        // Gives the odd number of the pair a tower belongs to: tower 3 gives 4 / 2 * 2 - 1 = 3,
        // and so would tower 4, as 5 / 2 is cut to 2. Tower 1 thus carries items 1 and 2, tower 3
        // items 3 and 4.
        const int first = (tower + 1) / 2 * 2 - 1;
        for (const int kind : {first, first + 1}) {
            const auto record = Make<Drovik::BagWeapon>();
            // Taken before the push, so the uids run from 1 and none is 0.
            record->UID = static_cast<std::uint64_t>(records.size() + 1);
            record->ResID = kind;
            record->Quality = static_cast<std::uint8_t>(itemQuality);
            record->Level = 1;
            record->Tower = tower;
            records.push_back(record);
        }
    }
    battle.Deliver("ntfAllItemLoad", {records});
    battle.Deliver("ntfOfflineTime", {battle.ServerSeconds() - 600});
    Game().LoginEnd();
    // Comes after the end of the login, so that it also clears what the login itself started.
    if (!waves) Monsters().ClearAndStopSpawn();
}

Ref<MonsterBehavior> RuneBattleTest::SpawnMonster(float distance) {
    // Has to be set before the spawn for the monster to start with this health; the entry stays
    // for later spawns of the same id.
    Monsters().MonsterIdToMaxHealthMap()[MONSTER] = Value(BIG_HEALTH);
    const Ref<MonsterBehavior> monster =
        Monsters().Spawn(MONSTER, Maps().GetMonsterPath(0, 0), distance, MonsterManager::ESpawnMonsterType::Manual);
    EXPECT_TRUE(monster);
    if (monster) Monsters().GetAllMonster().push_back(monster);  // As a split lists its monsters.
    return monster;
}

Ref<TowerBehavior> RuneBattleTest::BenchTower(int towerId, int slot) {
    EXPECT_EQ(Towers().SpawnAtFactory(towerId, slot, SpawnTowerType::LoadData), slot);
    const auto found = Towers().FactoryLocation2TowerMap().find(slot);
    return found == Towers().FactoryLocation2TowerMap().end() ? nullptr : found->second;
}

double RuneBattleTest::Hit(TowerBehavior& tower, MonsterBehavior& monster, double damage, EDamageType type,
                           EDamageBy by) {
    const double before = monster.m_health->Health().ToDouble();
    const Ref<DamageDetail> detail = Make<DamageDetail>(Share(&tower), Share(&monster), Value(damage), type, by);
    monster.m_health->ApplyDamage(*detail, false);
    return before - monster.m_health->Health().ToDouble();
}

RuneStoneSuit& RuneBattleTest::Suit(ERuneStoneEffectType type) {
    const Ref<IRuneStoneEffector> effector = Runes().GetRuneStoneEffector(type);
    // A reference cannot be null, so a missing effect ends the test with an exception.
    if (!effector) throw std::logic_error("the suit has no effect");
    return *As<RuneStoneSuit>(effector.get());
}

void RuneBattleTest::AddOwner(ERuneStoneEffectType type, int towerId, int level, EItemQuality quality) {
    Suit(type).Add()(towerId, level, quality);
}

void RuneBattleTest::RemoveOwner(ERuneStoneEffectType type, int towerId) {
    Suit(type).Remove()(towerId);
}

Ref<Drovik::RuneStoneInfo> RuneBattleTest::Stone(std::uint64_t uid, int type, EItemQuality quality, int level,
                                                 ERuneStoneDamageType damageType, int tower, int index) {
    const auto stone = Make<Drovik::RuneStoneInfo>();
    stone->uid = uid;
    stone->stone_type = static_cast<std::int8_t>(type);
    stone->quality = static_cast<std::int8_t>(quality);
    stone->level = static_cast<std::int8_t>(level);
    stone->damage_type = static_cast<std::int8_t>(damageType);
    stone->tower = tower;
    stone->index = static_cast<std::int8_t>(index);
    return stone;
}

void RuneBattleTest::DeliverStones(const std::vector<Ref<Drovik::RuneStoneInfo>>& stones) {
    BattleFixture::Deliver("ntfRuneStoneInfo", {stones});
}

std::shared_ptr<std::vector<TakenHit>> RuneBattleTest::Record(MonsterBehavior& monster) {
    auto hits = std::make_shared<std::vector<TakenHit>>();
    // The listener holds its own share of the list, so hits can still be written after the caller
    // has dropped the result.
    monster.m_health->OnPostDamage.Add([hits](DamageDetail& detail, Value realDamage, Value /*overflow*/) {
        hits->push_back({detail.m_attacker ? detail.m_attacker->m_id : 0, detail.m_damageBy, detail.m_damageType,
                         realDamage.ToDouble()});
    });
    return hits;
}

}  // namespace OrvixLogic
