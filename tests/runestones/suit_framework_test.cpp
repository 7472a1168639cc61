/*
 * Checks how a rune-stone suit comes from its config row, gains and loses owners, and puts its
 * parts on monsters or its records on towers. The monster and level cases go through the battle's
 * own suits with `AddOwner` and `RemoveOwner`, while the row cases call the factory directly and
 * expect null and a log line. The tower cases build a bare suit of their own and call its actions
 * by hand. Rows are changed before the suit is made, and the log capture opens before the step
 * that should log.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/rows/effect_rows.h"
#include "config/rows/rune_stone_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "runestones/monster_bound_suit.h"
#include "runestones/rune_battle.h"
#include "runestones/rune_stone_effector_factory.h"
#include "runestones/suits/yiyi_dai_lao.h"
#include "runestones/tower_bound_suit.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using T = ERuneStoneEffectType;

class SuitFrameworkTest : public RuneBattleTest {
protected:
    void SetUp() override { LogInWithItems(); }

    static MonsterBoundSuit& Trinity() { return *As<MonsterBoundSuit>(&Suit(T::TrinityForce)); }
    static int MonsterListeners() { return Monsters().Get<IMonsterManagerCallback>().Count(); }
};

TEST_F(SuitFrameworkTest, TheFirstOwnerHooksEveryLiveMonsterAndTheLastOneToGoUnhooksThem) {
    const Ref<MonsterBehavior> first = SpawnMonster(0);
    const Ref<MonsterBehavior> second = SpawnMonster(5);
    // The baseline comes after the spawns and before the first owner. Other code may listen to the
    // manager too, so the test compares against this count and not against zero.
    const int listeners = MonsterListeners();

    AddOwner(T::TrinityForce, 1);
    EXPECT_TRUE(Trinity().IsRegistered());
    EXPECT_EQ(MonsterListeners(), listeners + 1);
    // One part for each monster that was alive before the suit had an owner, in the order of their
    // spawns.
    ASSERT_EQ(Trinity().SubEffectors().size(), 2U);
    EXPECT_EQ(&Trinity().SubEffectors()[0]->Self(), first.get());

    AddOwner(T::TrinityForce, 3);
    AddOwner(T::TrinityForce, 3);
    EXPECT_THAT(Trinity().OwnerIdList(), ElementsAre(1, 3)) << "an owner counts once";
    EXPECT_EQ(Trinity().SubEffectors().size(), 2U);
    EXPECT_EQ(MonsterListeners(), listeners + 1);

    // The second removal names an owner already gone. It must change nothing: a suit that merely
    // counted removals would go from two owners to none here and unhook while tower 3 still owns
    // it.
    RemoveOwner(T::TrinityForce, 1);
    RemoveOwner(T::TrinityForce, 1);
    EXPECT_TRUE(Trinity().IsRegistered());
    EXPECT_EQ(Trinity().SubEffectors().size(), 2U);

    // Owner 3 was added twice, yet one removal is enough, since the repeated add left a single
    // entry in the list.
    RemoveOwner(T::TrinityForce, 3);
    EXPECT_FALSE(Trinity().IsRegistered());
    EXPECT_THAT(Trinity().SubEffectors(), IsEmpty());
    EXPECT_EQ(MonsterListeners(), listeners);
}

TEST_F(SuitFrameworkTest, MonstersGetTheirPartAtSpawnAndLoseItWhenTheyDieAreDestroyedOrReachTheGate) {
    AddOwner(T::TrinityForce, 1);
    const Ref<TowerBehavior> tower = BenchTower(1, 0);
    const Ref<MonsterBehavior> killed = SpawnMonster(0);
    const Ref<MonsterBehavior> unloaded = SpawnMonster(2);
    // The walker starts far along the path so that it can reach the gate within the frames below.
    // No frame runs before the other two monsters are gone, so each way of leaving is seen by
    // itself.
    const Ref<MonsterBehavior> walker = SpawnMonster(19);
    ASSERT_EQ(Trinity().SubEffectors().size(), 3U);

    // With a maximum of 10, the hit of 100 is sure to kill.
    killed->m_health->SetMaxHealth(Value(10.0));
    Hit(*tower, *killed, 100);
    EXPECT_EQ(Trinity().SubEffectorOf(*killed), nullptr);
    unloaded->Destroy();  // As a map load destroys the units, without a death.
    EXPECT_EQ(Trinity().SubEffectorOf(*unloaded), nullptr);
    EXPECT_EQ(Trinity().SubEffectors().size(), 1U);

    // The limit of 600 frames turns a monster that never arrives into a failed expectation instead
    // of an endless loop.
    for (int frame = 0; frame < 600 && walker->IsValid(); ++frame)
        battle.Frame(FRAME);
    EXPECT_FALSE(walker->IsValid()) << "it reached the gate";
    EXPECT_THAT(Trinity().SubEffectors(), IsEmpty());
}

struct LevelCase {
    int level;
    EItemQuality quality;
    float rate;  ///< The entry − 1; 0 for an owner refused.
};

class LevelIndexTest : public SuitFrameworkTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelIndexTest, TheSuitLevelAndQualityPickTheEntry) {
    // The entries all differ, so the rate shows which one was picked. Each quality from Rare up
    // takes three pieces: level 1 at Epic is piece 3 + 1 = 4, the entry 6, and the rate 6 − 1 = 5.
    battle.tables.Put<RuneStoneSuitDataItem>(R"({"id": 24, "effect_param": "2|3|4|5|6|7|8|9|10"})");
    LogCapture log;
    AddOwner(T::YiYiDaiLao, 1, GetParam().level, GetParam().quality);
    const auto& suit = *As<RuneStoneEffector_YiYiDaiLao>(&Suit(T::YiYiDaiLao));
    // Zero can mark a refusal because the smallest entry, 2, still gives a rate of 1. A refused
    // owner must leave no trace: it is not listed and the suit hooks nothing.
    if (GetParam().rate == 0) {
        EXPECT_THAT(suit.OwnerIdList(), IsEmpty());
        EXPECT_TRUE(log.Has("has no parameter")) << "logged";
        EXPECT_FALSE(suit.IsRegistered());
    } else {
        EXPECT_FLOAT_EQ(suit.Rate(), GetParam().rate);
    }
}

// Rare suits of 3, 4 and 5 stones, then Epic, then Legendary: the pieces 0 to 8. A `Normal` stone and a `Myth` one
// have none.
INSTANTIATE_TEST_SUITE_P(Entries, LevelIndexTest,
                         testing::Values(LevelCase{0, EItemQuality::Rare, 1}, LevelCase{1, EItemQuality::Epic, 5},
                                         LevelCase{2, EItemQuality::Legendary, 9},
                                         LevelCase{0, EItemQuality::Normal, 0}, LevelCase{2, EItemQuality::Myth, 0}));

struct RowCase {
    T type;
    std::string suitRow;  ///< Put before the suit is made; empty for the sample's.
    bool dropMarkBuff;    ///< The buff table loses the trinity mark.
    std::string logged;
};

class UnusableRowTest : public SuitFrameworkTest, public testing::WithParamInterface<RowCase> {};

TEST_P(UnusableRowTest, GivesNoSuitAndSaysWhy) {
    if (!GetParam().suitRow.empty()) battle.tables.Put<RuneStoneSuitDataItem>(GetParam().suitRow);
    // `Set` leaves the buff table with this row alone, so the row 12501 that the trinity suit
    // looks up is gone.
    if (GetParam().dropMarkBuff) battle.tables.Set<BuffDataItem>(R"({"id": 13701, "buff_type": 1})");
    LogCapture log;
    EXPECT_EQ(RuneStoneEffectorFactory::Spawn(GetParam().type), nullptr);
    EXPECT_TRUE(log.Has(GetParam().logged)) << testing::PrintToString(log.Lines());
}

// A bar separates the pieces and a comma the values within one. In "0.1,0.5|0.2" the second piece
// holds only 0.2, so its value 2 is missing; the message counts both from 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnusableRowTest,
    testing::Values(RowCase{T::TrinityForce, R"({"id": 9, "effect_param": "1.1|1.2|x|1.3|1|1|1|1|1"})", false,
                            "\"x\" in its effect_param is no number"},
                    RowCase{T::SniperForce, R"({"id": 21, "effect_param": ""})", false, "effect_param is empty"},
                    RowCase{T::MagicAttack, R"({"id": 33, "effect_param": "0.1,0.5|0.2"})", false,
                            "piece 2 of its effect_param has no value 2"},
                    RowCase{T::TrinityForce, "", true, "the buff table has no row 12501"},
                    RowCase{T::Invalid, "", false, "no rune-stone suit effect has the type 0"},
                    RowCase{static_cast<T>(38), "", false, "no rune-stone suit effect has the type 38"}));

TEST_F(SuitFrameworkTest, ATypeWithoutASuitRowHasNoSuit) {
    battle.tables.Set<RuneStoneSuitDataItem>(R"({"id": 9, "effect_param": "1"})");
    LogCapture log;
    EXPECT_EQ(RuneStoneEffectorFactory::Spawn(T::SniperForce), nullptr);
    EXPECT_TRUE(log.Has("the rune-stone suit table has no row 21"));
}

/// A tower-bound suit at its plainest: each owner's towers carry a damage record of its level's value.
class BonusSuit : public TowerBoundSuit {
public:
    // The base is built first, so `ParamColumn` can already read the row when `m_rates` is filled.
    // Column 0 is the first value of each piece.
    explicit BonusSuit(const SuitRow& row)
        : TowerBoundSuit(row, WithReborn, {.bonusKey = KEY}), m_rates(ParamColumn(0)) {}

    static constexpr ETowerAdditiveSourceType KEY = ETowerAdditiveSourceType::RuneStone_BurstForce;

protected:
    // `level` is the combined index from suit level and quality, not the suit level alone: level 1
    // at Epic arrives as 4 and picks the fifth rate.
    void FillAdditive(TowerAdditive& additive, int level) override {
        additive.m_damagePercent = AtLevel(m_rates, level);
    }

private:
    std::vector<float> m_rates;
};

class TowerBoundSuitTest : public SuitFrameworkTest {
protected:
    // The base logs in before the suit is made. The suit is built here and not by the factory, so
    // the tests must pass it owners, map changes and new tower rows themselves.
    void SetUp() override {
        SuitFrameworkTest::SetUp();
        suit = Make<BonusSuit>(SuitRow{T::BurstForce, "0.5|0.6|0.7|0.8|0.9|1|1.1|1.2|1.3", ""});
    }

    /// The damage record under the suit's key, or nothing.
    static float Bonus(const TowerBehavior& tower) {
        // `find` adds no entry, so looking for a record cannot create one. A missing record and a
        // record of 0 both read as 0, which is why one test also asks the map whether the key is
        // there.
        const auto found = tower.m_multiAdditive->m_map.find(BonusSuit::KEY);
        return found == tower.m_multiAdditive->m_map.end() ? 0 : found->second->m_damagePercent;
    }

    Ref<BonusSuit> suit;
};

TEST_F(TowerBoundSuitTest, AnOwnersRecordIsOnItsTowersFromItsArrivalUntilItGoes) {
    const Ref<TowerBehavior> first = BenchTower(1, 0);
    const Ref<TowerBehavior> other = BenchTower(3, 1);
    const std::size_t listeners = Towers().m_allRegistedCB.size();
    suit->Add()(1, 1, EItemQuality::Epic);  // Level index 4.
    EXPECT_FLOAT_EQ(Bonus(*first), 0.9f);
    EXPECT_EQ(Bonus(*other), 0);
    // One listener on the tower manager serves the suit; towers that spawn later must get their
    // record as well.
    EXPECT_EQ(Towers().m_allRegistedCB.size(), listeners + 1);

    const Ref<TowerBehavior> later = BenchTower(1, 2);
    EXPECT_FLOAT_EQ(Bonus(*later), 0.9f) << "a tower of the owner's id that spawns";
    // Comparing the references, not the values, proves that the towers share the record, so a
    // change to it would reach them all.
    EXPECT_EQ(first->m_multiAdditive->m_map.at(BonusSuit::KEY), later->m_multiAdditive->m_map.at(BonusSuit::KEY))
        << "one record for all of them";

    suit->Remove()(1);
    EXPECT_EQ(Bonus(*first), 0);
    EXPECT_EQ(Bonus(*later), 0);
    EXPECT_FALSE(first->m_multiAdditive->m_map.contains(BonusSuit::KEY));
    EXPECT_EQ(Towers().m_allRegistedCB.size(), listeners);
}

TEST_F(TowerBoundSuitTest, AfterAMapChangeOnlyTheOwnersTowersSpawnedAgainCarryTheRecord) {
    const Ref<TowerBehavior> old = BenchTower(1, 0);
    suit->Add()(1, 0, EItemQuality::Rare);
    // The old tower still exists here, unlike after a real map change, so the test can see that
    // the suit takes its record away.
    suit->OnReborn()();
    EXPECT_EQ(Bonus(*old), 0);
    // A second map change with no spawn in between must neither drop the owner nor give the old
    // tower its record back. The next tower of row 1 gets the first rate, 0.5.
    suit->OnReborn()();
    const Ref<TowerBehavior> spawned = BenchTower(1, 1);
    EXPECT_FLOAT_EQ(Bonus(*spawned), 0.5f);
    EXPECT_EQ(Bonus(*old), 0);
}

TEST_F(TowerBoundSuitTest, ATowerThatTakesAnotherRowOfItsClassLosesTheRecord) {
    const Ref<TowerBehavior> tower = BenchTower(1, 0);
    suit->Add()(1, 0, EItemQuality::Rare);
    const Ref<TowerData> next = IndexerStatic::GetTower(2);
    // The owner is row 1, so the same tower stops being an owner's tower once it holds row 2. The
    // tower takes its new data before the suit hears of the change.
    tower->SetData(next);
    suit->OnTowerDataChanged(*next);
    EXPECT_EQ(Bonus(*tower), 0);
    tower->SetData(IndexerStatic::GetTower(1));
    suit->OnTowerDataChanged(*IndexerStatic::GetTower(1));
    EXPECT_FLOAT_EQ(Bonus(*tower), 0.5f) << "its own row again";
}

}  // namespace
}  // namespace OrvixLogic
