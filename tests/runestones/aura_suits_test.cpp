/*
 * Checks the suits whose owners on the stage buff the towers around them: who gives and receives
 * the buff, which stat record comes with it, and what a buffed tower's hits gain. A test places
 * towers, makes a tower id an owner and runs a pass, which hands out the buffs; passes repeat
 * every two seconds and a buff lasts five. Playing time without naming a suit runs no passes, so
 * buffs run out. Stage slots lie 4 apart, which is what the distances in the tests rest on. The
 * fixture's base class supplies the battle, its tables and the hit recording.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/monsters/monster_health.h"
#include "combat/towers/pet_behavior.h"
#include "runestones/suits/aura_suits.h"
#include "runestones/tower_suit_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;
using T = ERuneStoneEffectType;
using Key = ETowerAdditiveSourceType;

constexpr double PLAIN = 100;     ///< The hit of the tables.
constexpr double CRITICAL = 1.5;  ///< The sample towers' critical factor: 1 + 5000 / 10000.

struct Aura {
    T type;
    int buff;
    Key key;  ///< Of the record that the buffed towers (blessings) or the owners (inspire) carry.
};

// The three inspire suits share one buff id and one record key, so HasBuff alone cannot tell which
// of them gave the buff. Each blessing has its own pair.
constexpr Aura INSPIRE_SHARP{T::Inspire_Sharp, 12901, Key::RuneStone_Inspire};
constexpr Aura INSPIRE_BLAST{T::Inspire_Blast, 12901, Key::RuneStone_Inspire};
constexpr Aura INSPIRE_MAGIC{T::Inspire_Magic, 12901, Key::RuneStone_Inspire};
constexpr Aura HURRICANE{T::HurricaneBlessing, 13301, Key::RuneStone_HuricaneBlessing};
constexpr Aura LIGHTNING{T::LightningBlessing, 13401, Key::RuneStone_LightningBlessing};
constexpr Aura FALCON{T::FalconBlessing, 13501, Key::RuneStone_FalconBlessing};

// Gives each parameterised case the effect's name, so a failure names the suit instead of an
// index.
std::string PrintAura(const testing::TestParamInfo<Aura>& info) {
    return std::string(RuneStoneEffectName(info.param.type));
}

class AuraSuitTest : public TowerSuitBattleTest {
protected:
    void SetUp() override { LogInWithItems(); }

    /// The first pass runs at the first update.
    void Pass(T type) { Play(FRAME, {type}); }

    /// Level index i (0 to 8) of this row gives a first value of 5 × (i + 1) and a rate of 1 + (i + 1) / 10.
    void PutGrowingEntries(T type) {
        // Builds nine pieces joined by "|", from "5,1.100000" to "45,1.900000". The value and rate
        // differ at every level, so a result shows which level it came from.
        std::string param;
        for (int level = 1; level <= 9; ++level)
            param += (level > 1 ? "|" : "") + std::to_string(5 * level) + "," + std::to_string(1 + level / 10.0);
        // The row's id is the number of the effect type, which is how the row is tied to its suit.
        battle.tables.Put<RuneStoneSuitDataItem>(R"({"id": )" + std::to_string(static_cast<int>(type)) +
                                                 R"(, "effect_param": ")" + param + R"("})");
    }
};

TEST_F(AuraSuitTest, AnOwnerBuffsItselfAndTheStageTowersInItsReachAndABuffOutOfReachRunsOut) {
    const Ref<TowerBehavior> left = StageTower(3, 0);   // 4 from the owner, whose reach is its range 4 + 1.
    const Ref<TowerBehavior> owner = StageTower(1, 1);  // x = 4.
    const Ref<TowerBehavior> right = StageTower(5, 2);
    const Ref<TowerBehavior> far = StageTower(3, 3);  // 8 away.
    const Ref<TowerBehavior> bench = BenchTower(1, 0);
    Own(T::LightningBlessing, 1);

    Pass(T::LightningBlessing);
    // The owner is in the list too: it is the source of its own buff, with the same five seconds.
    for (const Ref<TowerBehavior>& tower : {owner, left, right}) {
        ASSERT_TRUE(HasBuff(*tower, LIGHTNING.buff));
        EXPECT_EQ(BuffOn(*tower, LIGHTNING.buff)->m_source, owner);
        EXPECT_FLOAT_EQ(BuffOn(*tower, LIGHTNING.buff)->m_fRemainTime, 5);
    }
    EXPECT_FALSE(HasBuff(*far, LIGHTNING.buff));
    EXPECT_FALSE(HasBuff(*bench, LIGHTNING.buff)) << "a bench tower neither gives nor receives";

    right->position.x += 10;  // Out of reach from now on.
    // The tower moved right after the first pass, so its only buff ends at 5 seconds. The one that
    // stayed was renewed at about 2 and 4 seconds and still has time left at 5.1.
    Play(5.1f, {T::LightningBlessing});
    EXPECT_TRUE(HasBuff(*left, LIGHTNING.buff)) << "renewed every two seconds";
    EXPECT_FALSE(HasBuff(*right, LIGHTNING.buff)) << "its last buff ran out after five seconds";
}

struct SourceCase {
    // Both levels are level indexes, and the test can produce only 4 and 7: its helper turns every
    // value other than 4 into a Legendary suit.
    int nearLevel;  ///< Of the owner next to the recipient, on the earlier slot.
    int farLevel;   ///< Of the owner that reaches it from farther away.
    bool farWins;
};

class AuraSourceTest : public AuraSuitTest, public testing::WithParamInterface<SourceCase> {};

TEST_P(AuraSourceTest, TheOwnerOfTheHighestLevelInReachIsTheSourceAndTheFirstOnTheStageAmongEquals) {
    const Ref<TowerBehavior> nearOwner = StageTower(1, 1);
    const Ref<TowerBehavior> recipient = StageTower(5, 2);
    const Ref<TowerBehavior> farOwner = StageTower(3, 4);  // 8 away: a range bonus of 1.5 makes its reach 9.75.
    farOwner->m_multiAdditive->Get(Key::Buff)->m_rangePercent = 1.5f;
    // Level indexes 4 and 7 are Epic and Legendary suits of four stones.
    const auto quality = [](int level) { return level == 4 ? EItemQuality::Epic : EItemQuality::Legendary; };
    // The second argument is the tower id, so tower 1 is the near owner and tower 3 the far one.
    Own(T::FalconBlessing, 1, 1, quality(GetParam().nearLevel));
    Own(T::FalconBlessing, 3, 1, quality(GetParam().farLevel));

    Pass(T::FalconBlessing);
    ASSERT_TRUE(HasBuff(*recipient, FALCON.buff));
    EXPECT_EQ(BuffOn(*recipient, FALCON.buff)->m_source, GetParam().farWins ? farOwner : nearOwner);
}

// With 4 near and 7 far the higher level wins in spite of the distance; swapped, the near owner
// wins. With 7 and 7 the level does not decide, and slot 1 comes before slot 4.
INSTANTIATE_TEST_SUITE_P(Levels, AuraSourceTest,
                         testing::Values(SourceCase{4, 7, true}, SourceCase{7, 4, false}, SourceCase{7, 7, false}));

TEST_F(AuraSuitTest, ThePetReceivesButNeverGives) {
    const Ref<PetBehavior> pet = Towers().SpawnPet(IndexerStatic::GetPet(1));  // Tower 101, at (5, 5).
    const Ref<TowerBehavior> tower = StageTower(3, 1);                         // 1.4 from the pet.
    // The pet's tower id owns the suit, yet the pass finds no source, so not even the pet itself
    // is buffed.
    Own(T::LightningBlessing, 101);
    Pass(T::LightningBlessing);
    EXPECT_FALSE(HasBuff(*tower, LIGHTNING.buff)) << "the pet is an owner's id, but no source";
    EXPECT_FALSE(HasBuff(*pet, LIGHTNING.buff));

    Own(T::LightningBlessing, 3);
    // The first pass is already spent, so the test waits a little over two seconds for the next
    // one.
    Play(2.1f, {T::LightningBlessing});
    EXPECT_TRUE(HasBuff(*pet, LIGHTNING.buff));
    EXPECT_EQ(BuffOn(*pet, LIGHTNING.buff)->m_source, tower);
}

// One hit on a tower that is its own source. With the hurricane entry "10,0.5" a critical hit
// deals 100 × 1.5 = 150 and its splash adds 150 × 0.5 = 75, so the target takes 225; without a
// critical hit it takes 100.
struct HitCase {
    Aura aura;
    std::string entry;
    int towerId;  ///< The owner, on the stage, which buffs itself.
    EDamageType type;
    EDamageBy by;
    bool critical;
    double taken;  ///< Of a hit of 100.
};

void PrintTo(const HitCase& c, std::ostream* out) {
    *out << RuneStoneEffectName(c.aura.type) << " " << c.entry << " tower " << c.towerId;
}

class AuraHitTest : public AuraSuitTest, public testing::WithParamInterface<HitCase> {};

TEST_P(AuraHitTest, ABuffedTowersHitGainsAsItsSuitSays) {
    const HitCase& c = GetParam();
    PutEntries(c.aura.type, c.entry);
    const Ref<TowerBehavior> tower = StageTower(c.towerId, 0);
    const Ref<MonsterBehavior> monster = StandingMonster();
    // A chance of 1 or 0 takes the luck out of the hit, so the damage can be compared exactly.
    SetCriticalChance(*tower, c.critical ? 1 : 0);
    // The hit before there is an owner proves that the later gain comes from the suit and not from
    // the tower or the monster.
    EXPECT_NEAR(Strike(*tower, *monster, HIT, c.type, c.by), c.critical ? HIT * CRITICAL : HIT, 1e-3) << "no owner yet";
    Own(c.aura.type, c.towerId);
    Pass(c.aura.type);
    SetCriticalChance(*tower, c.critical ? 1 : 0);  // Whatever the blessing added.
    EXPECT_NEAR(Strike(*tower, *monster, HIT, c.type, c.by), c.taken, 1e-3);
}

constexpr EDamageType SHARP = EDamageType::Sharp;
constexpr EDamageType MAGIC = EDamageType::Magic;
constexpr EDamageBy SHOT = EDamageBy::TowerProjectile;
// Separates hits by effects from those by projectiles. In the cases below, inspire and lightning
// raise both, while falcon raises only the projectile hit of tower 1: neither its effect hit nor
// the projectile hit of the blasting tower 3 gains.
constexpr EDamageBy EFFECT = EDamageBy::DamageEffector;

// Tower 1 is sharp and fires single projectiles, tower 3 blasts, tower 5 is magic.
INSTANTIATE_TEST_SUITE_P(Suits, AuraHitTest,
                         testing::Values(HitCase{INSPIRE_SHARP, "20,1.5", 1, SHARP, SHOT, false, 150},
                                         HitCase{INSPIRE_SHARP, "20,1.5", 1, SHARP, EFFECT, false, 150},
                                         HitCase{INSPIRE_SHARP, "20,1.5", 1, MAGIC, SHOT, false, PLAIN},
                                         HitCase{INSPIRE_MAGIC, "20,1.5", 5, MAGIC, SHOT, true, PLAIN* CRITICAL * 1.5},
                                         HitCase{INSPIRE_BLAST, "20,1.5", 1, SHARP, SHOT, false, PLAIN},
                                         HitCase{LIGHTNING, "5,1.5", 1, SHARP, SHOT, true, PLAIN* CRITICAL * 1.5},
                                         HitCase{LIGHTNING, "5,1.5", 1, SHARP, EFFECT, true, PLAIN* CRITICAL * 1.5},
                                         HitCase{LIGHTNING, "5,1.5", 1, SHARP, SHOT, false, PLAIN},
                                         HitCase{FALCON, "10,1.5", 1, SHARP, SHOT, false, 150},
                                         HitCase{FALCON, "10,1.5", 1, SHARP, EFFECT, false, PLAIN},
                                         HitCase{FALCON, "10,1.5", 3, SHARP, SHOT, false, PLAIN},
                                         // Its own splash lands on the target too.
                                         HitCase{HURRICANE, "10,0.5", 1, SHARP, SHOT, true, PLAIN* CRITICAL*(1 + 0.5)},
                                         HitCase{HURRICANE, "10,0.5", 1, SHARP, SHOT, false, PLAIN}));

TEST_F(AuraSuitTest, TheInspiringSuitBuffsOnlyTowersOfItsTypeAndLengthensItsOwnersRange) {
    PutEntries(T::Inspire_Magic, "20,1.5");
    const Ref<TowerBehavior> sharp = StageTower(1, 0);
    const Ref<TowerBehavior> owner = StageTower(5, 1);
    const Ref<TowerBehavior> magic = StageTower(6, 2);
    Own(T::Inspire_Magic, 5);
    // The 20 of the entry lengthens the range by 20 %, from 4 to 4.8. It holds as soon as the suit
    // is owned, before any pass, whereas the blessings' bonuses arrive with the buff.
    EXPECT_FLOAT_EQ(owner->m_attacker->Range(), 4 * 1.2f);
    // This tower will be buffed below, but the record with the range stays with the owner.
    EXPECT_EQ(RecordOf(*magic, INSPIRE_MAGIC.key), nullptr) << "the range is the owners' alone";

    Pass(T::Inspire_Magic);
    EXPECT_TRUE(HasBuff(*owner, INSPIRE_MAGIC.buff));
    EXPECT_TRUE(HasBuff(*magic, INSPIRE_MAGIC.buff));
    EXPECT_FALSE(HasBuff(*sharp, INSPIRE_MAGIC.buff));
}

// Because the buff id is shared, taking a suit away has to go by tower type. Removing the buff
// from every tower would strip the sharp one, whose own suit is still there.
TEST_F(AuraSuitTest, TheInspiringSuitsShareTheirBuffButOneLeavingTakesItOnlyFromTowersOfItsType) {
    const Ref<TowerBehavior> sharp = StageTower(1, 0);
    const Ref<TowerBehavior> magic = StageTower(5, 1);
    Own(T::Inspire_Sharp, 1);
    Own(T::Inspire_Magic, 5);
    // Each suit runs its own passes, so both have to be played before the two buffs can be
    // compared.
    Pass(T::Inspire_Sharp);
    Pass(T::Inspire_Magic);
    ASSERT_TRUE(HasBuff(*sharp, INSPIRE_SHARP.buff));
    ASSERT_TRUE(HasBuff(*magic, INSPIRE_MAGIC.buff));
    RemoveOwner(T::Inspire_Magic, 5);
    EXPECT_FALSE(HasBuff(*magic, INSPIRE_MAGIC.buff));
    EXPECT_TRUE(HasBuff(*sharp, INSPIRE_SHARP.buff));
}

TEST_F(AuraSuitTest, ABlessingsRecordIsTheFirstGiversUntilTheBuffGoesWhileItsHitsFollowTheLatestSource) {
    // The two owners need different values here, otherwise the record of one could not be told
    // from the record of the other.
    PutGrowingEntries(T::LightningBlessing);
    const Ref<TowerBehavior> first = StageTower(1, 1);
    const Ref<TowerBehavior> recipient = StageTower(5, 2);
    const Ref<TowerBehavior> better = StageTower(3, 3);
    const Ref<MonsterBehavior> monster = StandingMonster();
    // Read before any suit is owned, as the later chances are measured against it.
    const float chance = recipient->m_attacker->CritChance();
    Own(T::LightningBlessing, 1);  // Level index 0: +5 %, × 1.1.
    Pass(T::LightningBlessing);
    EXPECT_FLOAT_EQ(recipient->m_attacker->CritChance(), chance + 0.05f);
    // Compares the pointers: the recipient carries the giver's own record object and not one with
    // equal values.
    EXPECT_EQ(RecordOf(*recipient, LIGHTNING.key), RecordOf(*first, LIGHTNING.key)) << "one record per owner";

    Own(T::LightningBlessing, 3, 1, EItemQuality::Epic);  // Level index 4: +25 %, × 1.5.
    // Reaches the next pass, in which the owner with the higher level takes over as the source of
    // the recipient's buff.
    Play(2.1f, {T::LightningBlessing});
    ASSERT_EQ(BuffOn(*recipient, LIGHTNING.buff)->m_source, better);
    EXPECT_FLOAT_EQ(recipient->m_attacker->CritChance(), chance + 0.05f) << "a refresh keeps the record";
    // This tower is 8 away from the first owner, out of its reach, so it had no buff before. It is
    // its own first giver and gets the 25 % of its own level.
    EXPECT_FLOAT_EQ(better->m_attacker->CritChance(), chance + 0.25f);
    SetCriticalChance(*recipient, 1);
    // The hit follows the new source: 100 × 1.5 critical × 1.5 from level index 4 = 225, although
    // the chance still comes from the first owner's record.
    EXPECT_NEAR(Strike(*recipient, *monster), HIT * CRITICAL * 1.5, 1e-3);

    RemoveOwner(T::LightningBlessing, 3);
    EXPECT_TRUE(HasBuff(*recipient, LIGHTNING.buff)) << "the buff of an owner that left runs out";
    // No pass has run since, so the buff still names the owner that left as its source. The hit
    // falls back to 150 and does not take up the first owner's rate of 1.1.
    EXPECT_NEAR(Strike(*recipient, *monster), HIT * CRITICAL, 1e-3) << "but its hits gain no more";

    // Longer than a buff lasts. Tower 1 still owns the suit, but without passes nothing is
    // renewed, and the records go with the buffs.
    Play(5.1f);  // No more passes.
    EXPECT_FALSE(HasBuff(*recipient, LIGHTNING.buff));
    EXPECT_EQ(RecordOf(*recipient, LIGHTNING.key), nullptr);
    EXPECT_EQ(RecordOf(*first, LIGHTNING.key), nullptr);
}

struct RecordCase {
    Aura aura;
    // Reads the stat to compare, so that one test body serves cooldown, critical chance and range.
    float (*stat)(const TowerAttacker&);
    float factor;  ///< The buffed tower's stat is its own × this + `added`.
    float added;
};

class BlessingRecordTest : public AuraSuitTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(BlessingRecordTest, ABuffedTowerHoldsTheStatBonusAsLongAsTheBuff) {
    const RecordCase& c = GetParam();
    PutEntries(c.aura.type, "10,1.5");
    // Tower 1 becomes the owner; what is measured is its neighbour 4 away, so the bonus has to
    // travel through the buff.
    StageTower(1, 0);
    const Ref<TowerBehavior> tower = StageTower(3, 1);
    const float plain = c.stat(*tower->m_attacker);
    Own(c.aura.type, 1);
    // Owning the suit is not enough for a blessing: the stat changes only once a pass has given
    // the buff.
    EXPECT_FLOAT_EQ(c.stat(*tower->m_attacker), plain) << "nothing before a buff";
    Pass(c.aura.type);
    EXPECT_FLOAT_EQ(c.stat(*tower->m_attacker), plain * c.factor + c.added);
    Play(5.1f);
    EXPECT_FLOAT_EQ(c.stat(*tower->m_attacker), plain);
}

// A cooldown bonus divides: 10 % leaves 1 / 1.1, about 0.909 of the plain cooldown. A range bonus
// of 10 % multiplies by 1.1, and critical chance is raised by adding 0.1.
float CooldownOf(const TowerAttacker& attacker) {
    return attacker.Cooldown();
}
float RangeOf(const TowerAttacker& attacker) {
    return attacker.Range();
}
float CriticalChanceOf(const TowerAttacker& attacker) {
    return attacker.CritChance();
}

// The first value, 10, is +10 % cooldown bonus, +0.1 critical chance or +10 % range.
INSTANTIATE_TEST_SUITE_P(Blessings, BlessingRecordTest,
                         testing::Values(RecordCase{HURRICANE, &CooldownOf, 1 / 1.1f, 0},
                                         RecordCase{LIGHTNING, &CriticalChanceOf, 1, 0.1f},
                                         RecordCase{FALCON, &RangeOf, 1.1f, 0}));

TEST_F(AuraSuitTest, AHurricaneCriticalHitSplashesMagicOnTheLivingMonstersAroundItsTargetPastTheirDefences) {
    PutEntries(T::HurricaneBlessing, "10,0.5");
    StageTower(1, 1);
    const Ref<TowerBehavior> buffed = StageTower(3, 0);
    Own(T::HurricaneBlessing, 1);
    Pass(T::HurricaneBlessing);
    const Ref<MonsterBehavior> target = StandingMonster(5);
    const Ref<MonsterBehavior> armoured = StandingMonster(8.5f);  // 3.5 from the target: within 3 + 1.
    // At 4.5 from the target this one lies just beyond the splash's 4, to pin the limit from the
    // other side.
    const Ref<MonsterBehavior> far = StandingMonster(9.5f);
    // Raised so that the splash can be seen to ignore it: the armoured monster must take the same
    // 75 as the target.
    armoured->m_multiAdditive->Get(EMonsterAdditiveSourceType::Buff)->m_allDefence = 5000;
    // Recording starts before the first strike, and the lists go on filling, so the sizes and
    // indexes below count over all strikes.
    const auto targetHits = Record(*target);
    const auto armouredHits = Record(*armoured);
    const auto farHits = Record(*far);

    SetCriticalChance(*buffed, 0);
    Strike(*buffed, *target);
    EXPECT_EQ(armouredHits->size(), 0U) << "no splash without a critical hit";

    SetCriticalChance(*buffed, 1);
    Strike(*buffed, *target);
    ASSERT_EQ(targetHits->size(), 3U) << "the plain hit, the critical one and its own splash";
    EXPECT_NEAR(targetHits->at(1).damage, HIT * CRITICAL, 1e-3);
    ASSERT_EQ(armouredHits->size(), 1U);
    // The target's own splash follows its critical hit in the list, hence index 2; the neighbour
    // was never hit directly, hence index 0.
    for (const TakenHit& splash : {targetHits->at(2), armouredHits->at(0)}) {
        EXPECT_EQ(splash.by, EDamageBy::RuneStone_HurricanBlessing);
        EXPECT_EQ(splash.type, EDamageType::Magic);
        EXPECT_EQ(splash.attacker, 3) << "the buffed tower deals it, not the owner";
        // The splash is a share of the critical damage and not of the plain hit: 100 × 1.5 × 0.5 =
        // 75.
        EXPECT_NEAR(splash.damage, HIT * CRITICAL * 0.5, 1e-3);
    }
    EXPECT_EQ(farHits->size(), 0U);

    // With 100 health left the critical hit of 150 kills. The target then gets that one hit and no
    // splash, but its neighbour is still splashed a second time.
    target->m_health->SetMaxHealth(Value(HIT));
    Strike(*buffed, *target);
    EXPECT_FALSE(target->IsAlive());
    EXPECT_EQ(targetHits->size(), 4U) << "a killed target takes no splash";
    EXPECT_EQ(armouredHits->size(), 2U);
}

TEST_F(AuraSuitTest, AHurricaneSplashReachesTwentyMonstersAtMost) {
    PutEntries(T::HurricaneBlessing, "10,0.5");
    const Ref<TowerBehavior> owner = StageTower(1, 0);
    Own(T::HurricaneBlessing, 1);
    Pass(T::HurricaneBlessing);
    // The lists are held by shared pointers, as the monsters they belong to are not kept in a
    // variable here.
    std::vector<std::shared_ptr<std::vector<TakenHit>>> hits;
    hits.reserve(22);
    // The monsters stand from 5.0 to 7.1, so no two are more than 2.1 apart. All lie within the
    // splash whichever is struck, and only the cap can leave some out.
    for (int index = 0; index < 22; ++index)
        hits.push_back(Record(*StandingMonster(5 + 0.1f * static_cast<float>(index))));
    const Ref<MonsterBehavior> target = Monsters().GetAllMonster().front();
    SetCriticalChance(*owner, 1);
    Strike(*owner, *target);
    int splashed = 0;
    // Counts by the source of the damage, because the struck monster also takes the direct hit.
    // The sum does not depend on which twenty were chosen.
    for (const auto& taken : hits) {
        for (const TakenHit& hit : *taken)
            splashed += hit.by == EDamageBy::RuneStone_HurricanBlessing ? 1 : 0;
    }
    EXPECT_EQ(splashed, 20);
}

class AuraRemovalTest : public AuraSuitTest, public testing::WithParamInterface<Aura> {};

TEST_P(AuraRemovalTest, RemovingTheOnlyOwnerLeavesNoBuffRecordOrListenerAndTheTimerGoesOn) {
    const Aura& aura = GetParam();
    const Ref<PetBehavior> pet = Towers().SpawnPet(IndexerStatic::GetPet(1));
    // Sharp, blast and magic towers, each within the others' reach but for the two ends.
    const std::vector<Ref<TowerBehavior>> towers = {StageTower(1, 0), StageTower(3, 1), StageTower(5, 2),
                                                    BenchTower(1, 0), pet};
    // An inspire suit buffs only its own tower type, so the owner must be one that fits: tower 3
    // for blast, tower 5 for magic. Tower 1 serves the sharp suit and the blessings.
    const std::size_t ownerIndex = aura.type == T::Inspire_Blast ? 1 : aura.type == T::Inspire_Magic ? 2 : 0;
    const Ref<TowerBehavior> owner = towers[ownerIndex];
    // Taken before the suit has an owner, so that any listener the suit leaves behind on a tower
    // shows as a difference.
    std::vector<TowerHooks> hooks;
    hooks.reserve(towers.size());
    for (const Ref<TowerBehavior>& tower : towers)
        hooks.push_back(Hooks(*tower));
    const std::size_t listeners = TowerManagerListeners();
    LogCapture log;

    Own(aura.type, owner->m_id);
    Pass(aura.type);
    EXPECT_TRUE(HasBuff(*owner, aura.buff));
    RemoveOwner(aura.type, owner->m_id);
    // The bench tower and the pet are checked too, since a suit may have hooked towers that it
    // never buffed.
    for (std::size_t index = 0; index < towers.size(); ++index) {
        EXPECT_FALSE(HasBuff(*towers[index], aura.buff)) << index;
        EXPECT_EQ(RecordOf(*towers[index], aura.key), nullptr) << index;
        EXPECT_EQ(Hooks(*towers[index]), hooks[index]) << index;
    }
    EXPECT_EQ(TowerManagerListeners(), listeners);

    Own(aura.type, owner->m_id);
    Pass(aura.type);
    // The pass above ran for one frame only. A timer that had been started anew would have given
    // the buff in that first update; this one is still waiting out its two seconds.
    EXPECT_FALSE(HasBuff(*owner, aura.buff)) << "the timer left from before runs on";
    Play(2.1f, {aura.type});
    EXPECT_TRUE(HasBuff(*owner, aura.buff));
    EXPECT_THAT(log.Failures(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Auras, AuraRemovalTest,
                         testing::Values(INSPIRE_SHARP, INSPIRE_BLAST, INSPIRE_MAGIC, HURRICANE, LIGHTNING, FALCON),
                         PrintAura);

TEST_F(AuraSuitTest, AMapChangeLetsGoOfTheOldMapsTowersAndTheNewOnesAreHeardAsTheySpawn) {
    PutEntries(T::FalconBlessing, "10,1.5");
    const Ref<TowerBehavior> old = StageTower(1, 0);
    // The reference keeps the old tower object readable after the map change, so its hooks can be
    // compared with this state.
    const TowerHooks before = Hooks(*old);
    Own(T::FalconBlessing, 1);
    Pass(T::FalconBlessing);
    LogCapture log;
    Rebirth({T::FalconBlessing});
    EXPECT_FALSE(old->IsValid());
    EXPECT_EQ(Hooks(*old), before) << "the destroyed tower is let go of";
    EXPECT_TRUE(TowerSuit(T::FalconBlessing).AllTowerSet().Empty());

    const Ref<TowerBehavior> spawned = StageTower(1, 1);
    // One listener on the attacker and one on the buffs are there right after the spawn, before
    // any further pass.
    EXPECT_EQ(Hooks(*spawned), (TowerHooks{before.attacker + 1, before.buffs + 1}));
    Play(2.1f, {T::FalconBlessing});
    const Ref<MonsterBehavior> monster = StandingMonster();
    // The critical factor is 1.5 as well, so a critical hit would also give 150 or more; with the
    // chance at 0 the gain can come only from the suit.
    SetCriticalChance(*spawned, 0);
    EXPECT_NEAR(Strike(*spawned, *monster), 150, 1e-3);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

class AuraRowTest : public AuraSuitTest, public testing::WithParamInterface<UnusableRow> {};

// The cases carry both the row and the message expected for it, so a refusal for some other reason
// does not pass.
TEST_P(AuraRowTest, ARowThatCannotBeUsedGivesNoSuitAndSaysWhy) {
    ExpectRefused(GetParam());
}

// One bad number refuses the whole row, even though the piece before it is usable. An entry with a
// single value lacks its rate, and the last case misses the buff row that the hurricane suit hands
// out, 13301.
INSTANTIATE_TEST_SUITE_P(
    Rows, AuraRowTest,
    testing::Values(UnusableRow{T::Inspire_Sharp, "20,1.5|x,1.5", false, "\"x\" in its effect_param is no number"},
                    UnusableRow{T::FalconBlessing, "10", false, "piece 1 of its effect_param has no value 2"},
                    UnusableRow{T::HurricaneBlessing, "", true, "the buff table has no row 13301"}));

}  // namespace
}  // namespace OrvixLogic
