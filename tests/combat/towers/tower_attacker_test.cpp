/*
 * Checks how a tower's attacker turns its data row, bonus records and global factors into damage,
 * and what one hit does to a monster. The fakes stand in for the neighbouring managers and are
 * added to the game while it starts, so their values are normally set before LoginWithTower; that
 * call also fills in the tower and attacker that Bonus and the hits need. Fixture tests then
 * either read the statistics, send hits straight through DamageMonster, or let battle frames
 * trigger attacks. HitJournal records the order of the callbacks and copies the details of a hit
 * for checking afterwards. Two tests work on the static formulas without a battle.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/entity_manager.h"
#include "battle/test_managers.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_controller.h"
#include "combat/towers/tower_damage_links.h"
#include "combat/towers/tower_world.h"
#include "config/indexer_static.h"
#include "config/records/effect_data.h"
#include "config/rows/monster_rows.h"
#include "effects/buffs/monster_buff_controller.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using ::testing::ElementsAre;

// Length in seconds of one battle frame; the bounds on the shortened cooldown below depend on it.
constexpr float STEP = 1.0f / 30;
// Large enough that the ordinary hits here leave the monster alive, and the starting point from
// which Lost() measures.
constexpr double MONSTER_HEALTH = 1e6;

/// The relics, pets and rune stones, with factors that a test sets; neutral as made.
class FakeRelics : public Journaling<IManager>, public ITowerRelics, public ITowerPetDamage, public ITowerRuneStones {
public:
    // Hands out the shared record itself, so a test can change its fields in place or put another
    // record in the member.
    Ref<TowerAdditive> GetTowerAdditive(const TowerData& /*towerData*/) override { return record; }
    const std::vector<Ref<TowerAdditive>>& DamageAmplifyList() const override { return amplify; }
    Value GetRelictorDamagePercentAdditive() override { return percent; }
    float GetStarDamageAmplify() override { return star; }
    double GetEnchantDamageByTowerData(const TowerData& /*towerData*/) override { return enchant; }
    float GetDamagePercent(int /*towerClass*/) override { return pet; }
    int BattlePetLevel() override { return petLevel; }
    double GetTowerRuneStoneDamageAdd(int /*towerId*/) override { return runeStone; }

    Ref<TowerAdditive> record = Make<TowerAdditive>();
    std::vector<Ref<TowerAdditive>> amplify;
    Value percent;
    // Neutral is 0 for star and pet, which act as 1 + value, but 1 for enchant and runeStone,
    // which multiply directly: star 1 doubles the damage, and so does enchant 2.
    float star = 0;
    double enchant = 1;
    float pet = 0;
    int petLevel = 0;
    double runeStone = 1;
};

/// A bonus source of one record per tower class: the science tree or the cycle skills.
template <class Link>
class FakeRecordSource : public Journaling<IManager>, public Link {
public:
    Ref<TowerAdditive> GetTowerAdditive(const TowerData& /*towerData*/) override { return record; }

    // Replacing this reference does not touch a tower's table until UpdateData() asks for the
    // record again.
    Ref<TowerAdditive> record = Make<TowerAdditive>();
};

/// Writes down each event of a hit, and may change the record in the phases.
class HitJournal : public Object, public ITowerAttackerCallback {
public:
    void OnBeginAttack(TowerAttacker& /*attacker*/) override { calls.push_back("begin"); }
    void OnPreDamagePhase1(TowerAttacker& /*attacker*/, UnitEntity& /*source*/, MonsterBehavior& /*target*/,
                           DamageDetail& detail) override {
        calls.push_back("phase1");
        // A negative setting leaves the chance as the attacker computed it. Zero cannot mean
        // "unset", because a test uses it to force a hit without a critical.
        if (phase1CritChance >= 0) detail.m_fCriticalChance = phase1CritChance;
    }
    void OnPreDamagePhase2(TowerAttacker& /*attacker*/, UnitEntity& /*source*/, MonsterBehavior& /*target*/,
                           DamageDetail& detail) override {
        calls.push_back("phase2");
        if (phase2CritChance >= 0) detail.m_fCriticalChance = phase2CritChance;
    }
    void OnPreAttachEffect(TowerAttacker& /*attacker*/, UnitEntity& /*source*/, MonsterBehavior& /*target*/,
                           DamageDetail& /*detail*/, std::vector<Ref<EffectData>>& effectDataList) override {
        calls.push_back("effects");
        // Replaces the earlier copy when the callback comes; a hit that skips this callback leaves
        // the old list, so a test must clear it first.
        effects = effectDataList;
    }
    void OnPostDamage(TowerAttacker& /*attacker*/, UnitEntity& source, MonsterBehavior& target,
                      DamageDetail& detail) override {
        calls.push_back("post");
        postSource = &source;
        // Sampled during the callback, because the test wants the state of the target at this
        // point of the hit.
        postTargetAlive = target.m_health->IsAlive();
        // The credited attacker and the source are separate: for a projectile's hit the source is
        // the projectile and the credit goes to the tower.
        credited = detail.m_attacker.get();
        damage = detail.m_damage.ToDouble();
        critical = detail.m_bIsCritical;
        sharpPenetration = detail.m_iSharpPenetration;
    }
    void OnEndAttack(TowerAttacker& /*attacker*/) override { calls.push_back("end"); }

    // Chances that the phases write into the record; -1 means no change.
    float phase1CritChance = -1;
    float phase2CritChance = -1;
    std::vector<std::string> calls;
    std::vector<Ref<EffectData>> effects;
    // Raw pointers for comparing identity only. The journal does not keep the entity alive, so a
    // test that compares one holds its own reference.
    UnitEntity* postSource = nullptr;
    bool postTargetAlive = false;
    UnitEntity* credited = nullptr;
    double damage = 0;
    bool critical = false;
    int sharpPenetration = 0;
};

/// Destroys the monster at its death, inside the hit, as the monster manager does.
class Undertaker : public Object, public IMonsterBehaviorCallback {
public:
    void OnMonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder) override {
        // Noted before Destroy(), so that the credit is on record whatever the destruction does.
        killer = murder.get();
        // The death callback runs inside DamageMonster, so the remaining steps of that hit work on
        // a monster that is already destroyed.
        monster.Destroy();
    }
    void OnMonsterArrive(MonsterBehavior& /*monster*/) override {}

    UnitEntity* killer = nullptr;
};

/// One sharp tower of damage 100, range 4, cooldown 1 s, critical chance 0 and critical factor 1 + 1 on stage slot 0
/// at builder level 1, with the relics, science and cycle skills as fakes, and monsters without defences.
class TowerAttackerTest : public TowerTest {
protected:
    TowerAttackerTest() {
        // The hook is a single static slot, so the one already installed is kept and called first.
        // Without that call the managers it adds would be missing from the game; the fakes come
        // after them.
        const Action towersAndWorld = GameManager::OnBeforeInitManager;
        GameManager::OnBeforeInitManager = [this, towersAndWorld] {
            towersAndWorld();
            GameManager& game = GameManager::Instance();
            game.AddManager(relics);
            game.AddManager(science);
            game.AddManager(cycle);
        };
        battle.tables.Put<MonsterDataItem>(R"([{"id": 1, "type": 1, "health": 100, "coin": 3}])");
        battle.tables.FillLookupMaps();
        // The level and its coefficient belong together: at builder level 1 the coefficient is 1,
        // so a level 1 tower deals the plain damage of its row.
        BigValueCacheManager::s_builderLevelCache = 1;
        BigValueCacheManager::s_towerDamageCoefCache = Value(1.0);
    }

    // `extra` goes inside the JSON object after the last field, so it must begin with a comma, as
    // in `, "crit_chance": 500`. Values that the managers are to pick up at login have to be set
    // before this call.
    void LoginWithTower(const std::string& extra = "") {
        // Doubled braces are literal ones for fmt, and the single pair takes `extra`. The row
        // holds scaled integers: range 40000 reads as 4, cooldown 1000 as 1 s, and crit_damage
        // 10000 as 1, to which the attacker adds 1.
        battle.tables.Put<TowerDataItem>(fmt::format(R"({{"id": 1, "tower_class": 1, "damage": 100, "range": 40000,
            "cooldown": 1000, "crit_damage": 10000, "damage_count": 1, "damage_type": 0{}}})",
                                                     extra));
        // Set before Login(), so that the tower is already on its slot when Stage(0) is read.
        saves->savedStage = {{1, 1}};
        Login();
        tower = Stage(0);
        // A reference of its own, which lets a test use the attacker after the tower has been
        // sold.
        attacker = tower->m_attacker;
        // Registered by raw pointer, while the fixture's reference keeps the journal alive.
        // Nothing that happened during login is in the journal.
        attacker->Regist(journal.get());
    }

    // Builds a monster from row 1 and replaces that row's health of 100. The tests pass it to
    // DamageMonster directly; those that need the tower to find a target use world->AddMonster
    // instead.
    Ref<MonsterBehavior> Monster(double health = MONSTER_HEALTH) const {
        const Ref<MonsterBehavior> monster = EntityManager::Instantiate<MonsterBehavior>(1, nullptr);
        monster->m_health->SetMaxHealth(Value(health));
        return monster;
    }

    // Total health lost over all hits so far, valid only for a monster made with the default
    // health.
    static double Lost(const MonsterBehavior& monster) {
        return (Value(MONSTER_HEALTH) - monster.m_health->Health()).ToDouble();
    }

    /// A bonus record of the tower's own, under the buffs' key.
    TowerAdditive& Bonus() const {
        const Ref<TowerAdditive> record = Make<TowerAdditive>();
        // The table keeps the record alive after the local reference is gone. Fields changed later
        // through the returned reference count at once, since the attacker reads the table when
        // asked for a statistic.
        tower->MultiAdditive().Set(ETowerAdditiveSourceType::Buff, record);
        return *record;
    }

    const Ref<FakeRelics> relics = Make<FakeRelics>();
    const Ref<FakeRecordSource<ITowerScience>> science = Make<FakeRecordSource<ITowerScience>>();
    const Ref<FakeRecordSource<ITowerCycleSkills>> cycle = Make<FakeRecordSource<ITowerCycleSkills>>();
    const Ref<HitJournal> journal = Make<HitJournal>();
    Ref<TowerBehavior> tower;
    Ref<TowerAttacker> attacker;
};

TEST(TowerAttackerDamageTest, ShotDamageFormulaAgainstFiguresWorkedOutByHand) {
    // One input per factor of the formula, with the damage for a base of 100.
    struct Case {
        const char* what;
        double itemClass;
        float setReward;
        float quality;
        double relic;
        float star;
        double enchant;
        float pet;
        double runeStone;
        double expected;
    };
    // The first five rows move at most one factor away from neutral, so a failure points to that
    // factor. A small percentage p gives 1 + p, so 0.5 makes 150, whereas 2000 multiplies as it
    // stands and makes 200000, not 200100.
    const Case cases[] = {
        {"neutral", 0, 0, 1, 0, 0, 1, 0, 1, 100},
        {"relic percent 0.5 adds half", 0, 0, 1, 0.5, 0, 1, 0, 1, 150},
        {"relic percent 2000 is a bare factor", 0, 0, 1, 2000, 0, 1, 0, 1, 200000},
        {"item class percent 2000 is a bare factor", 2000, 0, 1, 0, 0, 1, 0, 1, 200000},
        {"item class percent 0.25 adds a quarter", 0.25, 0, 1, 0, 0, 1, 0, 1, 125},
        // 100 × 1.5 (set) × 2 (quality) × 2 (star) × 1.25 (pet) × 1.5 (rune stones) × 2 (enchant) × 1.5 (relic).
        {"every factor", 0, 0.5f, 2, 0.5, 1, 2, 0.25f, 1.5, 3375},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Value damage =
            TowerAttacker::CalculateDamage(Value(100.0), 1, Value(test.itemClass), test.setReward, test.quality,
                                           Value(test.relic), test.star, test.enchant, test.pet, test.runeStone);
        // The tolerance grows with the result: for 200000 it is 0.0002, far too tight to let 2001
        // pass for 2000.
        EXPECT_NEAR(damage.ToDouble(), test.expected, test.expected * 1e-9);
    }
}

TEST(TowerAttackerDamageTest, LevelsGrowByHalfAndPetLevelsByOneFifth) {
    // The level and the coefficient must be set as a pair, because CalculateCoef starts from the
    // cached coefficient and moves by a factor of 1.5 for each level of difference: level 5 gives
    // 2.25 × 1.5² = 5.0625 and level 2 gives 2.25 / 1.5 = 1.5.
    BigValueCacheManager::s_builderLevelCache = 3;
    BigValueCacheManager::s_towerDamageCoefCache = Value(2.25);  // 1.5 ^ (3 − 1)
    EXPECT_NEAR(TowerAttacker::CalculateCoef(3).ToDouble(), 2.25, 1e-12);
    EXPECT_NEAR(TowerAttacker::CalculateCoef(5).ToDouble(), 2.25 * 2.25, 1e-12) << "two levels above the builder";
    EXPECT_NEAR(TowerAttacker::CalculateCoef(2).ToDouble(), 1.5, 1e-12) << "one level below";
    // Pet levels 0 and 1 both give 1; growth starts at level 2.
    EXPECT_EQ(TowerAttacker::CalculateCoef_Pet(0), 1);
    EXPECT_EQ(TowerAttacker::CalculateCoef_Pet(1), 1);
    // The float 1.2f widened to double is not the double 1.2, and the next check is for exact
    // equality, so the expected value has to start from the float.
    const double petCoef = static_cast<double>(1.2f);
    EXPECT_EQ(TowerAttacker::CalculateCoef_Pet(3), petCoef * petCoef);
    // Tower level 4, pet level 3 and base damage 10 give 10 × 1.5³ × 1.2², about 48.6.
    const Value damage = TowerAttacker::CalculateDamage(4, 3, 10, 1, Value(0.0), 0, 1, Value(0.0), 0, 1, 0, 1);
    EXPECT_NEAR(damage.ToDouble(), 10 * 1.5 * 1.5 * 1.5 * petCoef * petCoef, 1e-9);
}

TEST_F(TowerAttackerTest, StatisticsOfTheRecordAndTheBonusRecords) {
    LoginWithTower(R"(, "crit_chance": 500)");
    EXPECT_FLOAT_EQ(attacker->Range(), 4);
    EXPECT_FLOAT_EQ(attacker->Cooldown(), 1);
    EXPECT_FLOAT_EQ(attacker->CritChance(), 0.05f);
    EXPECT_FLOAT_EQ(attacker->CritDamage(), 2) << "the record's + 1 without bonuses";
    EXPECT_NEAR(attacker->SelfDamage().ToDouble(), 100, 1e-9);

    // The chances and counts add up, 0.05 + 0.1 = 0.15 and 1 + 2 = 3, while range and damage are
    // multiplied by 1 + percent. The cooldown is divided instead: 1 / (1 + 1) = 0.5.
    TowerAdditive& bonus = Bonus();
    bonus.m_rangePercent = 0.2f;
    bonus.m_cooldownPercent = 1;
    bonus.m_critChance = 0.1f;
    bonus.m_critDamage = 0.5f;
    bonus.m_damagePercent = 0.5f;
    bonus.m_damageCount = 2;
    bonus.m_sharpPenetration = 300;
    const Ref<TowerAdditive> amplify = Make<TowerAdditive>();
    amplify->m_damagePercent = 1;
    amplify->m_critDamage = 1;
    // This record is not in the tower's table; the attacker takes it from the relics' list, and it
    // counts without a call to UpdateData().
    relics->amplify.push_back(amplify);
    EXPECT_FLOAT_EQ(attacker->Range(), 4.8f);
    EXPECT_FLOAT_EQ(attacker->Cooldown(), 0.5f) << "a cooldown bonus of 100 % halves it";
    EXPECT_FLOAT_EQ(attacker->CritChance(), 0.15f);
    // Each source contributes a factor 1 + bonus on the base of 2: 1.5 from the tower's record and
    // 2 from the relics, 6 in all.
    EXPECT_FLOAT_EQ(attacker->CritDamage(), 2 * 1.5f * 2);
    EXPECT_EQ(attacker->DamageCount(), 3);
    EXPECT_EQ(attacker->SharpPenetration(), 300);
    EXPECT_NEAR(attacker->SelfDamage().ToDouble(), 100 * 1.5 * 2, 1e-9) << "tower and relic products";

    // Two levels above the builder level of 1 give 1.5² = 2.25, so the damage goes from 300 to
    // 675.
    attacker->SetLevel(3);
    EXPECT_NEAR(attacker->SelfDamage().ToDouble(), 100 * 2.25 * 1.5 * 2, 1e-9);
    EXPECT_NEAR(attacker->GetDamage(10).ToDouble(), 10 * 2.25 * 1.5 * 2, 1e-9) << "the formula at the level";
}

TEST_F(TowerAttackerTest, UpdateDataWritesTheNeighboursRecordsUnderTheirKeys) {
    // All set before the login, which already writes the records into the tower's table; the test
    // makes no UpdateData() call of its own until later.
    relics->record->m_damagePercent = 0.5f;
    science->record->m_damagePercent = 1;
    cycle->record->m_rangePercent = 0.5f;
    relics->percent = Value(0.5);
    relics->star = 1;
    relics->enchant = 2;
    relics->pet = 0.25f;
    relics->runeStone = 1.5;
    LoginWithTower();
    const TowerAdditiveTable& table = tower->MultiAdditive();
    EXPECT_EQ(table.m_map.at(ETowerAdditiveSourceType::Relictor_Tower), relics->record);
    EXPECT_EQ(table.m_map.at(ETowerAdditiveSourceType::Science), science->record);
    EXPECT_EQ(table.m_map.at(ETowerAdditiveSourceType::CycleChallengeSkill_Tower), cycle->record);
    // The cycle record's 0.5 makes the range 4 × 1.5.
    EXPECT_FLOAT_EQ(attacker->Range(), 6);
    // 100 × 1.5 × 2 (records) × 1.5 (relic percent) × 2 (star) × 2 (enchant) × 1.25 (pet) × 1.5 (rune stones).
    EXPECT_NEAR(attacker->SelfDamage().ToDouble(), 100 * 1.5 * 2 * 1.5 * 2 * 2 * 1.25 * 1.5, 1e-6);

    // A new object rather than a changed field, to show that UpdateData() swaps the reference
    // under the key and leaves the key once in the list.
    const Ref<TowerAdditive> replaced = Make<TowerAdditive>();
    science->record = replaced;
    attacker->UpdateData();
    EXPECT_EQ(table.m_map.at(ETowerAdditiveSourceType::Science), replaced);
    EXPECT_EQ(std::ranges::count(table.m_keyList, ETowerAdditiveSourceType::Science), 1) << "replaced, not added";
}

TEST_F(TowerAttackerTest, OneShotThroughThePhasesTheCriticalRollAndTheHealth) {
    LoginWithTower();
    TowerAdditive& bonus = Bonus();
    bonus.m_sharpDamagePercent = 0.2f;
    bonus.m_sharpPenetration = 300;
    BigValueCacheManager::s_petLevelDamageCache = Value(2.0);
    const Ref<MonsterBehavior> monster = Monster();
    // A bare entity, distinct from the tower, so that the source and the credited attacker can be
    // told apart.
    const Ref<UnitEntity> projectile = Make<UnitEntity>();

    attacker->DamageMonster(projectile, *monster, Value(100.0));
    EXPECT_THAT(journal->calls, ElementsAre("phase1", "phase2", "effects", "post"));
    // The type bonus, the pet-level cache and the penetration against no defence: 100 × 1.2 × 2 × 1.03.
    EXPECT_NEAR(Lost(*monster), 247.2, 1e-4) << "no critical hit";
    EXPECT_FALSE(journal->critical);
    EXPECT_EQ(journal->postSource, projectile.get());
    EXPECT_EQ(journal->credited, tower.get()) << "the tower, not its projectile";
    EXPECT_EQ(journal->sharpPenetration, 300);

    // A chance of 1 makes the critical certain, so the random roll cannot upset the test. The
    // damage becomes 247.2 × 2 = 494.4.
    journal->phase1CritChance = 1;
    attacker->DamageMonster(projectile, *monster, Value(100.0));
    EXPECT_TRUE(journal->critical) << "phase 1 decides the roll";
    EXPECT_NEAR(journal->damage, 247.2 * 2, 1e-4) << "times the critical factor 1 + 1";

    // Phase 1 has to go back from 1, or its roll would succeed and hide that the change made in
    // phase 2 comes too late.
    journal->phase1CritChance = 0;
    journal->phase2CritChance = 1;
    attacker->DamageMonster(projectile, *monster, Value(100.0));
    EXPECT_FALSE(journal->critical) << "phase 2 comes after the roll";
}

TEST_F(TowerAttackerTest, ARejectedHitRunsBothPhasesAndNothingAfter) {
    LoginWithTower(R"(, "effect_id": "1")");
    const Ref<MonsterBehavior> monster = Monster();
    // Invincibility is noticed only when the health refuses the damage, which is after both
    // phases; the effects and the final report are then left out.
    monster->m_health->SetInvincible(true);
    attacker->DamageMonster(tower, *monster, Value(100.0));
    EXPECT_THAT(journal->calls, ElementsAre("phase1", "phase2"));

    journal->calls.clear();
    monster->m_health->SetInvincible(false);
    // Takes all the health directly, without the attacker, so that the next hit meets a monster
    // that is already dead.
    monster->m_health->Lose(Value(MONSTER_HEALTH));
    attacker->DamageMonster(tower, *monster, Value(100.0));
    EXPECT_THAT(journal->calls, ::testing::IsEmpty()) << "a dead monster is dropped before any listener";
}

TEST_F(TowerAttackerTest, StatusBuffsAndTheRecordsEffectsAttachOnAHit) {
    LoginWithTower(R"(, "effect_id": "1")");
    TowerAdditive& bonus = Bonus();
    bonus.m_noHealChance = 1;
    bonus.m_stunChance = 1;
    // Takes the buff from the attacker's own map, so the test does not repeat its ids.
    const auto buffOf = [](EValidRandomStatus status) {
        return TowerAttacker::s_statusBuffInfoMap.at(status).m_attachBuff;
    };
    const Ref<MonsterBehavior> monster = Monster();
    attacker->DamageMonster(Make<UnitEntity>(), *monster, Value(1.0));
    // Chances of 1 make no-heal and stun certain. The chance for BrokenInvisible was not set, so
    // its absence shows that statuses are rolled separately.
    const MonsterBuffController& buffs = *monster->m_buffController;
    EXPECT_TRUE(buffs.HasBuff(buffOf(EValidRandomStatus::NoHeal)));
    EXPECT_TRUE(buffs.HasBuff(buffOf(EValidRandomStatus::Stun)));
    EXPECT_FALSE(buffs.HasBuff(buffOf(EValidRandomStatus::BrokenInvisible)));
    EXPECT_THAT(journal->effects, ElementsAre(IndexerStatic::GetEffect(1)));
    EXPECT_TRUE(buffs.HasBuff(buffOf(EValidRandomStatus::Slow))) << "effect 1 puts the slow buff on the monster";

    // A fresh monster, since the first one already carries buffs.
    const Ref<MonsterBehavior> other = Monster();
    journal->effects.clear();
    // The status chances are still 1 and the row still names effect 1, so the empty lists come
    // from the way this hit is made and not from a lack of anything to attach.
    attacker->DamageMonster(tower, *other, Value(1.0), EDamageType::Sharp, EDamageBy::DamageEffector, false);
    EXPECT_TRUE(other->m_buffController->BuffList().empty()) << "no statuses and no effects for a damage effect";
    EXPECT_TRUE(journal->effects.empty());
}

TEST_F(TowerAttackerTest, AKillInsideTheHitStillAttachesAndReports) {
    LoginWithTower();
    // A certain status makes the hit try to attach a buff after the undertaker has destroyed the
    // monster.
    Bonus().m_slowChance = 1;
    // The local reference keeps the object readable after Destroy(), both for the rest of the hit
    // and for the checks.
    const Ref<MonsterBehavior> monster = Monster(50);
    const Ref<Undertaker> undertaker = Make<Undertaker>();
    monster->Regist(undertaker.get());
    attacker->DamageMonster(Make<UnitEntity>(), *monster, Value(1000.0));
    EXPECT_EQ(undertaker->killer, tower.get());
    EXPECT_FALSE(monster->IsValid()) << "destroyed inside the hit";
    EXPECT_THAT(journal->calls, ElementsAre("phase1", "phase2", "effects", "post"));
    EXPECT_FALSE(journal->postTargetAlive);
}

TEST_F(TowerAttackerTest, ASoldTowersShotStillLandsThroughItsAttacker) {
    LoginWithTower();
    const Ref<MonsterBehavior> monster = Monster();
    const Ref<UnitEntity> projectile = Make<UnitEntity>();
    // Selling makes the tower invalid, but the fixture's references keep the tower and its
    // attacker in memory, as a shot in flight would need.
    Towers().RecoverTower(tower);
    ASSERT_FALSE(tower->IsValid());
    // With no damage given, the attacker uses its own, here 100.
    attacker->DamageMonster(projectile, *monster);
    EXPECT_NEAR(Lost(*monster), 100, 1e-9);
    EXPECT_EQ(journal->credited, tower.get());
}

TEST_F(TowerAttackerTest, RepeatChanceShortensTheNextWaitAndSetCooldownClamps) {
    LoginWithTower();
    world->AddMonster({0, 0, 1}, 1);
    // One frame is enough for the first attack, because a new tower starts without a wait; the
    // full second is set afterwards.
    battle.Frames(1, STEP);
    EXPECT_THAT(journal->calls, ElementsAre("begin", "end"));
    EXPECT_FLOAT_EQ(attacker->CurrentCooldown(), 1);

    // Added after the first attack, so the wait already running stays a full second and only the
    // next one is shortened.
    Bonus().m_repeatChance = 1;
    // At most 40 frames, about 1.33 s, which covers the cooldown of 1 s. It stops in the frame of
    // the second attack, before the new wait has begun to run down.
    for (int step = 0; step < 40 && journal->calls.size() < 4; ++step)
        battle.Frames(1, STEP);
    ASSERT_EQ(journal->calls.size(), 4u) << "the second attack after the full cooldown";
    // The attack can come up to one frame late, and that lateness is taken off before the factor
    // 0.2, so the wait lies between 0.2 × 29/30 ≈ 0.193 and 0.2.
    EXPECT_GT(attacker->CurrentCooldown(), 0.2f * (1 - STEP)) << "0.2 of the cooldown and the overshoot";
    EXPECT_LE(attacker->CurrentCooldown(), 0.2f + 1e-6f);

    // Zero is raised to the minimum, and 5 is cut down to the tower's full cooldown of 1.
    attacker->SetCooldown(0);
    EXPECT_FLOAT_EQ(attacker->CurrentCooldown(), TowerAttacker::MIN_COOLDOWN);
    attacker->SetCooldown(5);
    EXPECT_FLOAT_EQ(attacker->CurrentCooldown(), 1);
}

TEST_F(TowerAttackerTest, RowModesThatNoModeServesAreLoggedAndTheTowerNeverAttacks) {
    // Created before the login, because the messages are written while the tower is being set up.
    LogCapture log;
    LoginWithTower(R"(, "attack_mode": 9, "bullet_motion_mode": 7)");
    EXPECT_EQ(attacker->AttackMode(), nullptr);
    EXPECT_TRUE(log.Has("tower 1 has attack mode 9"));
    EXPECT_TRUE(log.Has("tower 1 has bullet motion 7"));
    world->AddMonster({0, 0, 1}, 1);
    // Twice the cooldown, with a monster where the tower of the cooldown test attacks in its first
    // frame, so the silence is due to the missing mode.
    battle.Seconds(2, STEP);
    EXPECT_THAT(journal->calls, ::testing::IsEmpty());
}

TEST_F(TowerAttackerTest, TowerManagerAnswersTheTowerDamageEffectsFromItsNeighbours) {
    relics->star = 0.5f;
    relics->petLevel = 3;
    world->builderLevel = 2;
    LoginWithTower();
    // Looked up by interface, the way a damage effect can reach these answers without knowing the
    // manager's class.
    const Ref<ITowerDamageSources> sources = battle.Game().FindManager<ITowerDamageSources>();
    ASSERT_TRUE(sources);
    // Classes count from 1 and the array from 0, so class 1 is entry 0; a class outside the array
    // gives null.
    EXPECT_EQ(sources->BattleTower(1), world->battleTowers[0]);
    EXPECT_EQ(sources->BattleTower(5), nullptr) << "no fifth class";
    TowerData& data = *tower->Data();
    EXPECT_EQ(sources->GetRelicTowerAdditive(data), relics->record);
    EXPECT_EQ(sources->GetScienceTowerAdditive(data), science->record);
    EXPECT_EQ(sources->GetCycleSkillTowerAdditive(data), cycle->record);
    // Without an inventory the item record is null and the quality factor is a neutral 1, so a
    // caller has to allow for the null.
    EXPECT_EQ(sources->GetItemTowerAdditive(data), nullptr) << "no inventory in this battle";
    EXPECT_FLOAT_EQ(sources->GetItemQualityDamage(), 1);
    EXPECT_FLOAT_EQ(sources->GetStarDamageAmplify(), 0.5f);
    EXPECT_EQ(sources->BattlePetLevel(), 3);
    EXPECT_EQ(sources->BuilderLevel(), 2);
    // Tower level 1 and pet level 0 both give a factor of 1, which leaves 10 × 2 = 20.
    EXPECT_NEAR(sources->CalculateDamage(1, 0, 10, 2, Value(0.0), 0, 1, Value(0.0), 0, 1, 0, 1).ToDouble(), 20, 1e-9);
}

}  // namespace
}  // namespace OrvixLogic
