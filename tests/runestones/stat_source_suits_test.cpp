/*
 * Checks the tidal, gold, summoning and burst suits, which change the damage, cooldown or range of
 * an owner's towers through an additive record. A test measures a plain shot, adds the owner and
 * compares the next shot with the expected factor. Removing the owner has to take away the record,
 * the hooks, the buffs and the listeners on the managers. The battle test near the end goes the
 * whole way from delivered stones over a map change to the logout, with a fury suit beside the
 * burst. A row that a test sets must be put before the owner is added.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/summons/summon_manager.h"
#include "config/records/effect_data.h"
#include "config/rows/effect_rows.h"
#include "config/rows/rune_stone_rows.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/inventory/item_extensions.h"
#include "runestones/suits/stat_source_suits.h"
#include "runestones/tower_suit_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;
using T = ERuneStoneEffectType;
using Key = ETowerAdditiveSourceType;

// The buff that a tower on the stage carries when the tide swells it; a bench tower of the same
// owner never gets it.
constexpr int TIDE = 12301;

class StatSourceSuitTest : public TowerSuitBattleTest {
protected:
    // Logs in before a row is put, so each test can still choose its entry between the login and
    // its first owner.
    void SetUp() override { LogInWithItems(); }

    static InventoryManager& Inventory() { return *Game().Get<InventoryManager>(); }
    static SummonManager& Summons() { return *Game().Get<SummonManager>(); }
};

// Tidal.

TEST_F(StatSourceSuitTest, TheTideSwellsAnOwnerOnTheStageForTwoSecondsInEveryFour) {
    PutEntries(T::TidalHand, "1.5");
    const Ref<TowerBehavior> owner = StageTower(1, 0);
    const Ref<TowerBehavior> benched = BenchTower(1, 0);
    const Ref<MonsterBehavior> monster = StandingMonster();
    // Measured before the suit has an owner, as the base of the factors below.
    const double plain = Shot(*owner, *monster);
    Own(T::TidalHand, 1);
    // The seconds after the first update, and the factor of a shot then.
    const std::vector<std::pair<float, double>> timeline = {{0, 1.5},  {1.8f, 1.5}, {2.2f, 1},
                                                            {3.8f, 1}, {4.2f, 1.5}, {6.4f, 1}};
    // Starts one frame before 0, so the first Play lasts exactly one frame, and the update in it
    // counts as second 0. Later steps play only the difference, such as 2.2 - 1.8 = 0.4 s.
    float now = -FRAME;
    // The times lie close to the edges of a round of four seconds: swelled until 2 s, plain until
    // 4 s, then swelled again. 6.4 s is 2.4 s into the second round, hence the factor 1.
    for (const auto& [at, factor] : timeline) {
        Play(at - now, {T::TidalHand});
        now = at;
        EXPECT_NEAR(Shot(*owner, *monster), plain * factor, 1e-3) << at << " s";
        EXPECT_NEAR(Shot(*benched, *monster), plain, 1e-3) << "a bench tower is never swelled";
    }
    EXPECT_FALSE(HasBuff(*benched, TIDE));
}

TEST_F(StatSourceSuitTest, RemovingATideOwnerEndsItsSwellAtOnce) {
    PutEntries(T::TidalHand, "1.5");
    const Ref<TowerBehavior> owner = StageTower(1, 0);
    const Ref<MonsterBehavior> monster = StandingMonster();
    const double plain = Shot(*owner, *monster);
    Own(T::TidalHand, 1);
    Play(FRAME, {T::TidalHand});
    // Without this check the test would also pass if the swell had never begun.
    ASSERT_TRUE(HasBuff(*owner, TIDE));
    RemoveOwner(T::TidalHand, 1);
    // No time is played after the removal, so the buff must be taken off by the removal itself and
    // cannot have run out.
    EXPECT_FALSE(HasBuff(*owner, TIDE));
    EXPECT_EQ(RecordOf(*owner, Key::RuneStone_TidalHand), nullptr);
    EXPECT_NEAR(Shot(*owner, *monster), plain, 1e-3);
}

// Gold.

struct GoldCase {
    EItemQuality items;  ///< Of both of the owner's items.
    // The expected m_damagePercent: the product of the items' factors less 1. Two Legendary items
    // give 1.1 × 1.1 - 1 = 0.21, and items that do not count give 0.
    float record;
};

class GoldTest : public StatSourceSuitTest, public testing::WithParamInterface<GoldCase> {
protected:
    // Left empty because the base class would log in at once, while here the login has to wait for
    // the item quality of the case.
    void SetUp() override {}
};

TEST_P(GoldTest, EachLegendaryOrMythItemOfTheOwnerMultipliesItsDamage) {
    PutEntries(T::GoldStrength, "1.1");
    LogInWithItems(GetParam().items);
    const Ref<TowerBehavior> owner = StageTower(1, 0);
    const Ref<MonsterBehavior> monster = StandingMonster();
    const double plain = Shot(*owner, *monster);
    Own(T::GoldStrength, 1);
    // The record exists even when no item counts; its value is then 0 and the shot stays plain.
    // With 0.21 the shot is multiplied by 1.21. The check also guards the dereference on the next
    // line.
    ASSERT_NE(RecordOf(*owner, Key::RuneStone_GoldStrength), nullptr);
    EXPECT_NEAR(RecordOf(*owner, Key::RuneStone_GoldStrength)->m_damagePercent, GetParam().record, 1e-6);
    EXPECT_NEAR(Shot(*owner, *monster), plain * (1 + GetParam().record), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Qualities, GoldTest,
                         testing::Values(GoldCase{EItemQuality::Normal, 0}, GoldCase{EItemQuality::Epic, 0},
                                         GoldCase{EItemQuality::Legendary, 1.1f * 1.1f - 1},
                                         GoldCase{EItemQuality::Myth, 1.1f * 1.1f - 1}));

TEST_F(StatSourceSuitTest, EquippingALegendaryItemOnTheOwnerRaisesItsDamageAtOnce) {
    PutEntries(T::GoldStrength, "1.1");
    const Ref<TowerBehavior> owner = StageTower(1, 0);
    // A second tower of the same owner, on the bench, to show that the new value reaches it as
    // well as the one on the stage.
    const Ref<TowerBehavior> second = BenchTower(1, 0);
    Own(T::GoldStrength, 1);
    const auto legendary = Make<Drovik::BagWeapon>();
    legendary->UID = 50;
    legendary->ResID = 1;  // The kind of tower 1's first slot.
    legendary->Quality = static_cast<std::uint8_t>(EItemQuality::Legendary);
    legendary->Level = 1;
    // The one Legendary item gives 1.1 - 1 = 0.1, and the owner's other item adds nothing. No time
    // is played before the check, so the event itself has to bring the record up to date.
    battle.Deliver("ntfForceChangeWeapon", {std::uint8_t{1}, ItemExtensions::ToItemDataList({legendary})});
    for (const Ref<TowerBehavior>& tower : {owner, second})
        EXPECT_NEAR(RecordOf(*tower, Key::RuneStone_GoldStrength)->m_damagePercent, 0.1f, 1e-6);
}

// Summoning.

TEST_F(StatSourceSuitTest, OnlyASummoningOwnerHitsHarderAndAttacksFaster) {
    PutEntries(T::SummonForce, "1.3");
    // Tower 7 makes summons and tower 1 does not. Both become owners below, so the difference in
    // the results comes from the kind of tower and not from ownership.
    const Ref<TowerBehavior> summoner = StageTower(7, 0);
    const Ref<TowerBehavior> archer = StageTower(1, 1);
    const Ref<MonsterBehavior> monster = StandingMonster();
    const double summoned = Shot(*summoner, *monster);
    const double shot = Shot(*archer, *monster);
    Own(T::SummonForce, 7);
    Own(T::SummonForce, 1);
    EXPECT_NEAR(Shot(*summoner, *monster), summoned * 1.3, 1e-3);
    // The entry holds only the damage factor 1.3. The attack speed of 1.5, which shortens 3 s to 2
    // s, comes from the suit and not from the row.
    EXPECT_FLOAT_EQ(summoner->m_attacker->Cooldown(), 3 / 1.5f);
    EXPECT_NEAR(Shot(*archer, *monster), shot, 1e-3);
    EXPECT_FLOAT_EQ(archer->m_attacker->Cooldown(), 0.8f);
}

/// A summon of owner tower 7, and effects of every control kind in its list.
class SummonControlTest : public StatSourceSuitTest {
protected:
    // SLOW and HASTE share effect type 10 and differ only in the sign of their value, -3000 and
    // 3000. BUFFED_STUN is a buff effect that leads to the stun through buff 88001, whose effect
    // is 8801, while the buff of PLAIN_BUFF carries effect 0. The effect type alone therefore does
    // not tell which ones must go.
    static constexpr int STUN = 8801, SLOW = 8802, HASTE = 8803, BUFFED_STUN = 8804, PLAIN_BUFF = 8805;

    void SetUp() override {
        battle.tables.Put<EffectDataItem>(R"([{"id": 8801, "effect_type": 5, "effect_params1": 1000},
                                              {"id": 8802, "effect_type": 10, "effect_params1": -3000},
                                              {"id": 8803, "effect_type": 10, "effect_params1": 3000},
                                              {"id": 8804, "effect_type": 3, "effect_params1": 88001},
                                              {"id": 8805, "effect_type": 3, "effect_params1": 88101}])");
        battle.tables.Put<BuffDataItem>(R"([{"id": 88001, "buff_type": 2, "effect": 8801},
                                            {"id": 88101, "buff_type": 1, "effect": 0}])");
        StatSourceSuitTest::SetUp();
        tower = StageTower(7, 0);
        // The owner is added before the summon is made, so the summon gets the suit's listener at
        // its spawn.
        Own(T::SummonForce, 7);
        summon = Summons().Spawn<SummonBehavior>(1, tower);
    }

    /// The ids that are left of the list once the summon's listeners have seen it.
    std::vector<int> Left() const {
        const std::vector<int> all = {STUN, SLOW, HASTE, BUFFED_STUN, PLAIN_BUFF};
        std::vector<Ref<EffectData>> effects;
        effects.reserve(all.size());
        for (const int id : all)
            effects.push_back(IndexerStatic::GetEffect(id));
        // The listeners change the list in place, so this copy is kept to tell which entries are
        // left.
        const std::vector<Ref<EffectData>> given = effects;
        summon->NotifyBackward(&ISummonBehaviorCallback::OnPreAttachEffect, *summon, effects);
        std::vector<int> ids;
        ids.reserve(effects.size());
        // A survivor's place in the copy is also the place of its id: the haste, at place 2, gives
        // 8803. This relies on listeners that only remove entries, since one that is not in the
        // copy would give place 5, past the last id.
        for (const Ref<EffectData>& effect : effects)
            ids.push_back(all[static_cast<std::size_t>(std::find(given.begin(), given.end(), effect) - given.begin())]);
        return ids;
    }

    void TearDown() override {
        // The switch is static and outlives the suit. Left on, it would carry over into the next
        // test in the same process, and the check that the whole list passes would fail.
        RuneStoneEffector_SummonForce::s_interruptControl = false;
        StatSourceSuitTest::TearDown();
    }

    Ref<TowerBehavior> tower;
    Ref<SummonBehavior> summon;
};

TEST_F(SummonControlTest, WhileTheSwitchIsOnAnOwnersSummonsNeitherStunNorSlow) {
    EXPECT_THAT(Left(), testing::ElementsAre(STUN, SLOW, HASTE, BUFFED_STUN, PLAIN_BUFF));
    // The switch acts on a summon that is already there, without a new spawn or owner. What
    // remains keeps its order, the haste before the plain buff.
    RuneStoneEffector_SummonForce::s_interruptControl = true;
    EXPECT_THAT(Left(), testing::ElementsAre(HASTE, PLAIN_BUFF));
}

TEST_F(SummonControlTest, RemovingTheOwnerStopsListeningToItsSummons) {
    // This count includes the suit's listener, because SetUp adds the owner before the summon.
    // After the removal both summons must have exactly one listener fewer.
    const std::size_t listening = summon->m_allRegistedCB.size();
    const Ref<SummonBehavior> later = Summons().Spawn<SummonBehavior>(1, tower);
    EXPECT_EQ(later->m_allRegistedCB.size(), listening) << "a summon made later is heard too";
    RemoveOwner(T::SummonForce, 7);
    EXPECT_EQ(summon->m_allRegistedCB.size(), listening - 1);
    EXPECT_EQ(later->m_allRegistedCB.size(), listening - 1);
    EXPECT_EQ(RecordOf(*tower, Key::RuneStone_SummonForce), nullptr);
}

// Burst.

TEST_F(StatSourceSuitTest, ABurstOwnerReachesFartherAndHitsHarderButAttacksHalfAsOften) {
    PutEntries(T::BurstForce, "50,1.2");
    const Ref<TowerBehavior> owner = StageTower(1, 0);
    const Ref<MonsterBehavior> monster = StandingMonster();
    const double plain = Shot(*owner, *monster);
    // The entry gives 50 % more range, 4 to 6, and the damage factor 1.2. The doubled cooldown,
    // 0.8 s to 1.6 s, is the suit's own and does not come from the row.
    Own(T::BurstForce, 1);
    EXPECT_FLOAT_EQ(owner->m_attacker->Range(), 4 * 1.5f);
    EXPECT_FLOAT_EQ(owner->m_attacker->Cooldown(), 0.8f * 2);
    EXPECT_NEAR(Shot(*owner, *monster), plain * 1.2, 1e-3);
}

// What all four leave behind.

struct RemovalCase {
    T type;
    std::string entry;
    Key key;
    // 7 for the summoning suit, which changes nothing about the shots of tower 1.
    int towerId;
};

class StatSourceRemovalTest : public StatSourceSuitTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(StatSourceRemovalTest, RemovingTheOnlyOwnerTakesItsRecordOffItsTowersAndLeavesNoListener) {
    const RemovalCase& c = GetParam();
    PutEntries(c.type, c.entry);
    const std::vector<Ref<TowerBehavior>> towers = {StageTower(c.towerId, 0), BenchTower(c.towerId, 0)};
    // Taken from the tower on the stage and compared with the bench tower too, as both have the
    // same counts when no suit is there.
    const TowerHooks hooks = Hooks(*towers[0]);
    // The listeners of three managers are counted before the owner comes. Each suit is held to all
    // three counts, so one that stays registered with any of them is found.
    const std::size_t towerListeners = TowerManagerListeners();
    const std::size_t inventoryListeners = Inventory().m_allRegistedCB.size();
    const std::size_t summonListeners = Summons().m_allRegistedCB.size();
    LogCapture log;
    Own(c.type, c.towerId);
    // One update lets the tide put its buff on the stage tower. Without it, the check for an empty
    // buff list would prove nothing for the tidal suit.
    Play(FRAME, {c.type});
    EXPECT_NE(RecordOf(*towers[0], c.key), nullptr);
    RemoveOwner(c.type, c.towerId);
    for (const Ref<TowerBehavior>& tower : towers) {
        EXPECT_EQ(RecordOf(*tower, c.key), nullptr);
        EXPECT_EQ(Hooks(*tower), hooks);
        EXPECT_TRUE(tower->m_buffController->BuffList().empty());
    }
    EXPECT_EQ(TowerManagerListeners(), towerListeners);
    EXPECT_EQ(Inventory().m_allRegistedCB.size(), inventoryListeners);
    EXPECT_EQ(Summons().m_allRegistedCB.size(), summonListeners);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Suits, StatSourceRemovalTest,
                         testing::Values(RemovalCase{T::TidalHand, "1.5", Key::RuneStone_TidalHand, 1},
                                         RemovalCase{T::GoldStrength, "1.1", Key::RuneStone_GoldStrength, 1},
                                         RemovalCase{T::SummonForce, "1.3", Key::RuneStone_SummonForce, 7},
                                         RemovalCase{T::BurstForce, "50,1.2", Key::RuneStone_BurstForce, 1}));

// Stones in a real battle.

/// Tower 1 with three stones of the burst suit, and tower 3 with three of the fury suit, in the sample's battle.
class SocketedSuitBattleTest : public StatSourceSuitTest {
protected:
    void SetUp() override {
        // Three stones of type 4 match recipe 44400 and three of type 6 match recipe 66600. Effect
        // 23 is the burst and 22 the fury, as the first two checks of the test confirm.
        battle.tables.Put<RuneStoneRecipeDataItem>(R"([{"id": 44400, "suit_effect": 23, "suit_level": 1},
                                                       {"id": 66600, "suit_effect": 22, "suit_level": 1}])");
        PutEntries(T::BurstForce, "50,1.2");
        PutEntries(T::FuryForce, "5,3");
        LogInWithItems(EItemQuality::Epic);  // Their suits are of the first three holes.
        std::vector<Ref<Drovik::RuneStoneInfo>> stones;
        // Each round adds one stone for either tower in the same hole. The uids run from 10 to 12
        // and from 20 to 22, so no two stones share one.
        for (int hole = 0; hole < 3; ++hole) {
            stones.push_back(Stone(10 + hole, 4, EItemQuality::Rare, 1, ERuneStoneDamageType::All, 1, hole));
            stones.push_back(Stone(20 + hole, 6, EItemQuality::Rare, 1, ERuneStoneDamageType::All, 3, hole));
        }
        DeliverStones(stones);
    }
};

TEST_F(SocketedSuitBattleTest, TheSuitsComeBackOnTheOwnersTowersOfTheNextMapAndLeaveWithTheLogout) {
    ASSERT_EQ(Runes().GetActiveEffectType(1), T::BurstForce);
    ASSERT_EQ(Runes().GetActiveEffectType(3), T::FuryForce);
    const Ref<TowerBehavior> burst = StageTower(1, 0);
    const Ref<TowerBehavior> fury = StageTower(3, 1);
    const Ref<MonsterBehavior> monster = StandingMonster();
    const Ref<TowerAdditive> record = RecordOf(*burst, Key::RuneStone_BurstForce);
    // Two null records would compare equal after the map change, so there must be one now. Holding
    // it also keeps it alive, so the later comparison cannot be met by a new record at a reused
    // address.
    ASSERT_NE(record, nullptr);
    Strike(*fury, *monster);
    EXPECT_NEAR(RecordOf(*fury, Key::RuneStone_FuryForce)->m_cooldownPercent, 0.1f, 1e-6);
    LogCapture log;

    // No owner is added again after this: the suits keep theirs, and the new towers get their
    // parts when they are staged.
    Rebirth();
    const Ref<TowerBehavior> burstAgain = StageTower(1, 0);
    const Ref<TowerBehavior> furyAgain = StageTower(3, 1);
    EXPECT_EQ(RecordOf(*burstAgain, Key::RuneStone_BurstForce), record) << "the owner's record, as it was";
    EXPECT_FLOAT_EQ(burstAgain->m_attacker->Range(), 4 * 1.5f);
    const Ref<MonsterBehavior> next = StandingMonster();
    // The burst's record belongs to the owner and passes to the new tower, but a fury record
    // belongs to its tower. One strike therefore gives 0.1 again, where a streak carried over
    // would give 0.15.
    Strike(*furyAgain, *next);
    EXPECT_NEAR(RecordOf(*furyAgain, Key::RuneStone_FuryForce)->m_cooldownPercent, 0.1f, 1e-6) << "a streak of its own";

    battle.Logout();
    // The test still holds the towers after the logout, so it can see that the suits took their
    // records and hooks off them.
    EXPECT_EQ(RecordOf(*burstAgain, Key::RuneStone_BurstForce), nullptr);
    EXPECT_EQ(RecordOf(*furyAgain, Key::RuneStone_FuryForce), nullptr);
    EXPECT_EQ(Hooks(*furyAgain), TowerHooks{}) << "the suits let go of the towers before the managers go";
    EXPECT_THAT(log.Failures(), IsEmpty());
}

// Later pieces of an entry are checked as well as the first: the burst's "50,1.2" is sound and its
// second piece, "50", lacks value 2, and the gold's "1x" stands in its second piece too.
class StatSourceRowTest : public StatSourceSuitTest, public testing::WithParamInterface<UnusableRow> {};

TEST_P(StatSourceRowTest, ARowThatCannotBeUsedGivesNoSuitAndSaysWhy) {
    ExpectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StatSourceRowTest,
    testing::Values(UnusableRow{T::TidalHand, "", true, "the buff table has no row 12301"},
                    UnusableRow{T::BurstForce, "50,1.2|50", false, "piece 2 of its effect_param has no value 2"},
                    UnusableRow{T::GoldStrength, "1.1|1x", false, "\"1x\" in its effect_param is no number"}));

}  // namespace
}  // namespace OrvixLogic
