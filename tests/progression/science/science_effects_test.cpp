/*
 * Checks what the effects of science nodes do, one layer below the tree: the tests call Attach and
 * Detach on a node's effect themselves, so no points or server answers are involved. Two tables of
 * cases become rows of the science table in the fixture's constructor, before the login builds the
 * nodes. Coefficient effects are read back from the manager they change, tower effects from a
 * journal on the attacker and a record of the hits a monster took. The last test checks the
 * sample's own rows instead.
 */
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/map/game_map_manager.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_controller.h"
#include "combat/projectiles/projectile_behavior.h"
#include "combat/summons/summon_behavior.h"
#include "combat/summons/summon_manager.h"
#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "config/records/effect_data.h"
#include "config/records/monster_data.h"
#include "config/records/science_data.h"
#include "config/rows/effect_rows.h"
#include "config/tables/config_finder.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/skills/skill_manager.h"
#include "progression/auto_combine/auto_combine_manager.h"
#include "progression/science/effectors/science_effector.h"
#include "progression/science/effectors/science_effector_tower_effect.h"
#include "progression/science/science_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The coefficient effects: the target each writes, read by the test.

using Read = double (*)();

// Looks the manager up at the moment of the call, so the readers below can stand as plain
// functions in a constant table that is built before any login.
double Economy(float (ResourceManager::*read)() const) {
    return (GameManager::Instance().Get<ResourceManager>()->*read)();
}

double SellPrice() {
    return Economy(&ResourceManager::SellTowerPriceIncomeCoef);
}
double ItemPrice() {
    return Economy(&ResourceManager::ItemUpgradePriceIncomeCoef);
}
double RelicPrice() {
    return Economy(&ResourceManager::RelictorUpgradePriceIncomeCoef);
}
double KillCoins() {
    return GameManager::Instance().Get<ResourceManager>()->GetDropCoinCoef(EDropCoinIncomeCoefSource::Science,
                                                                           EMonsterType::All);
}
double RelicIncome() {
    return GameManager::Instance().Get<ResourceManager>()->GetRelicIncomeCoef(ERelicIncomeCoefSource::ScienceEffector);
}
double LegendaryDebris() {
    return GameManager::Instance().Get<ResourceManager>()->LegendaryItemMergeCostReduce();
}
double MergeSeconds() {
    return GameManager::Instance().Get<AutoCombineManager>()->DeltaTime();
}
double RebornReward() {
    return GameManager::Instance().Get<GameMapManager>()->HelloWorldBetterCoef();
}
double SpeedUpPastBest() {
    return GameManager::Instance().Get<GameMapManager>()->SpeedUpIgnoreMaxStage() ? 1 : 0;
}
double ExtraReborns() {
    return GameManager::Instance().Get<GameMapManager>()->ExtraRebornCount();
}
double SkillCooldowns() {
    return GameManager::Instance().Get<SkillManager>()->SkillShortenCooldown();
}

struct TargetCase {
    const char* name;
    int type;
    const char* params;  ///< `effect_paramfor_level`.
    int level;
    double added;  ///< Worked out by hand.
    Read read;
};

// Coefficients are in ten-thousandths, so 2500 adds 0.25; seconds, debris and reborns are whole.
// Level 5 of "300,700" lies past the list and takes its last entry, 0.07. Type 22 has two lists:
// at level 2, "1,3|400,900" gives 0.09 to the relic income and 3 - 1 = 2 extra reborns, while the
// 1 of level 1 gives none.
const TargetCase TARGET_CASES[] = {
    {"SellTowerPrice", 7, "1000,2500", 2, 0.25, &SellPrice},
    {"MonsterDropCoin", 8, "1000,2500", 2, 0.25, &KillCoins},
    {"AutoCombineTime", 9, "10,30", 2, 30, &MergeSeconds},
    {"ItemUpgradePrice", 10, "500,1200", 2, 0.12, &ItemPrice},
    {"HelloBetterWorld", 13, "500,1500", 2, 0.15, &RebornReward},
    {"RelictorUpgradePriceAboveItsHighest", 14, "300,700", 5, 0.07, &RelicPrice},
    {"HelloWorldSpeed", 15, "1", 1, 1, &SpeedUpPastBest},
    {"LegendaryItemMergeCost", 17, "5,12", 2, 12, &LegendaryDebris},
    {"ShortenSkillCooldown", 19, "500,1500", 2, 0.15, &SkillCooldowns},
    {"RebornAccumulateAndRelicIncome", 22, "1,3|400,900", 2, 0.09, &RelicIncome},
    {"RebornAccumulateAndRelicReborns", 22, "1,3|400,900", 2, 2, &ExtraReborns},
    {"RebornAccumulateAndRelicOneReborn", 22, "1,3|400,900", 1, 0, &ExtraReborns},
};

// The figures that every effect shows.

struct FigureCase {
    const char* name;
    int type;
    const char* params;
    const char* shown;  ///< `effect_desc_for_level`.
    int index;
    int level;
    float figure;
};

// Covers the types 0 to 24. Where `params` and `shown` differ, the figure tells which column is
// read: cooldown, range and damage take `params` (600 is 0.06), Marked takes `shown` (1500 is
// 0.15, not the effect id 9190), and type 18 shows 4 and not 2.
const FigureCase FIGURE_CASES[] = {
    {"CooldownShowsItsBonus", 0, "300,600", "1,2", 0, 2, 0.06f},
    {"RangeShowsItsBonus", 1, "300,600", "1,2", 0, 1, 0.03f},
    {"DamageShowsItsBonus", 2, "300,600", "1,2", 0, 2, 0.06f},
    {"Marked", 3, "9190,9190", "1000,1500", 0, 2, 0.15f},
    {"ChanceFireRepeat", 4, "5000", "5000", 0, 1, 0.5f},
    {"HighHealthHighCrit", 5, "3000", "3000", 0, 1, 0.3f},
    {"MonsterSpeed", 6, "500,1000", "500,1000", 0, 1, 0.05f},
    {"SellTowerPriceAtLevelZero", 7, "1000", "1000", 0, 0, 0},
    {"MonsterDropCoinAboveItsHighest", 8, "1000,2500", "1000,2500", 0, 9, 0.25f},
    {"AutoCombineTimeInSeconds", 9, "10,30", "10,30", 0, 2, 30},
    {"ItemUpgradePrice", 10, "500", "500", 0, 1, 0.05f},
    {"ChanceGetBetterItem", 11, "100,200", "100,200", 0, 2, 0.02f},
    {"ChanceSkillCooldown", 12, "700", "700", 0, 1, 0.07f},
    {"HelloBetterWorld", 13, "500", "500", 0, 1, 0.05f},
    {"RelictorUpgradePrice", 14, "300", "300", 0, 1, 0.03f},
    {"HelloWorldSpeedWhole", 15, "1", "1", 0, 1, 1},
    {"FreeAutoCombineWhole", 16, "1,2", "1,2", 0, 1, 1},
    {"LegendaryItemMergeCostWhole", 17, "5,12", "5,12", 0, 2, 12},
    {"FreeDiamondCountWhole", 18, "1,2", "3,4", 0, 2, 4},
    {"ShortenSkillCooldown", 19, "500,1500", "500,1500", 0, 2, 0.15f},
    {"PetDropChance", 20, "300", "300", 0, 1, 0.03f},
    {"RepeatDropDiamondChance", 21, "200", "200", 0, 1, 0.02f},
    {"RebornAccumulateAndRelicFirstFigure", 22, "1,3|400,900", "1,3|400,900", 0, 2, 3},
    {"RebornAccumulateAndRelicSecondFigure", 22, "1,3|400,900", "1,3|400,900", 1, 2, 0.09f},
    {"CritExtraDamage", 23, "2000", "2000", 0, 1, 0.2f},
    {"DamageCount", 24, "25000", "25000", 0, 1, 2.5f},
};

// The case at index i becomes node base + i: the 12 target cases fill 100 to 111, the 26 figure
// cases 200 to 225. A table that grows must stay below the next base and the tower nodes from 301
// on.
constexpr std::uint32_t TARGET_ROWS = 100;
constexpr std::uint32_t FIGURE_ROWS = 200;

// The tower effects: 301 and 302 mark every fourth attack and every attack with effect 9190, a buff of 0.1 s; 303
// follows every attack up at half damage; 304 raises the critical chance by 30 % against monsters at 80 % health; 305
// repeats 20 % of a critical hit; 306 to 308 repeat a summon's hits 2, 0 and 5 times; 309 works on blast towers only;
// 310 marks with an effect that is none. 311 slows every monster, 312 bosses only.
constexpr char TOWER_NODES[] = R"([
    {"id": 301, "effect_type": 3, "effect_params2": 3, "effect_paramfor_level": "9190"},
    {"id": 302, "effect_type": 3, "effect_params2": 0, "effect_paramfor_level": "9190"},
    {"id": 303, "effect_type": 4, "effect_params2": 10000, "effect_paramfor_level": "5000"},
    {"id": 304, "effect_type": 5, "effect_params2": 8000, "effect_paramfor_level": "3000"},
    {"id": 305, "effect_type": 23, "effect_paramfor_level": "2000"},
    {"id": 306, "effect_type": 24, "effect_paramfor_level": "25000"},
    {"id": 307, "effect_type": 24, "effect_paramfor_level": "9999"},
    {"id": 308, "effect_type": 24, "effect_paramfor_level": "50000"},
    {"id": 309, "effect_type": 5, "effect_params1": 2, "effect_params2": 8000, "effect_paramfor_level": "3000"},
    {"id": 310, "effect_type": 3, "effect_paramfor_level": "9999"},
    {"id": 311, "effect_type": 6, "effect_paramfor_level": "2000,3000"},
    {"id": 312, "effect_type": 6, "effect_params1": 3, "effect_paramfor_level": "5000"}])";
constexpr int MARK_BUFF = 91090;

std::string NodeRow(std::uint32_t id, int type, const std::string& params, const std::string& shown) {
    return fmt::format(R"({{"id": {}, "need_exp_for_level": "1,1,1", "effect_type": {}, "effect_paramfor_level": "{}",
                          "effect_desc_for_level": "{}"}})",
                       id, type, params, shown);
}

class ScienceEffectsTest : public ScienceBattleTest {
protected:
    // `SetNodes` gives the whole table, so it comes first and `Put` adds single rows to it. The
    // login has to be last, since the nodes are made from the rows that are there by then.
    ScienceEffectsTest() {
        SetNodes(TOWER_NODES);
        for (std::uint32_t index = 0; index < std::size(TARGET_CASES); ++index) {
            const TargetCase& c = TARGET_CASES[index];
            battle.tables.Put<ScienceDataItem>(NodeRow(TARGET_ROWS + index, c.type, c.params, c.params));
        }
        for (std::uint32_t index = 0; index < std::size(FIGURE_CASES); ++index) {
            const FigureCase& c = FIGURE_CASES[index];
            battle.tables.Put<ScienceDataItem>(NodeRow(FIGURE_ROWS + index, c.type, c.params, c.shown));
        }
        // The 100 is the mark's 0.1 s. It has to be shorter than the time between two attacks, or
        // an unmarked attack would still find the mark of the one before it.
        battle.tables.Put<EffectDataItem>(R"({"id": 9190, "effect_type": 3, "effect_params1": 91090,
                                              "effect_params2": 100})");
        battle.tables.Put<BuffDataItem>(R"({"id": 91090, "buff_type": 2, "buff_status": 1, "buff_param2": 1})");
        LogInScience();
    }

    IScienceEffector& Effect(std::uint32_t id) const { return *Node(id).ScienceEffector(); }
    // Only for nodes with a tower effect, such as 301 to 310: the cast gives null for another
    // kind, and the result is dereferenced at once.
    ScienceEffector_TowerEffect& TowerEffect(std::uint32_t id) const {
        return *As<ScienceEffector_TowerEffect>(&Effect(id));
    }
};

// The detour through level 1 finds an effect that piles up: for the sale price, a level 1 that was
// not taken off would leave 0.1 + 0.25 = 0.35 instead of 0.25. Differences are compared because a
// target need not start at 0.
TEST_F(ScienceEffectsTest, AttachAddsTheLevelsValueOnceAndDetachTakesItOff) {
    for (std::uint32_t index = 0; index < std::size(TARGET_CASES); ++index) {
        const TargetCase& c = TARGET_CASES[index];
        SCOPED_TRACE(c.name);
        IScienceEffector& effect = Effect(TARGET_ROWS + index);
        const double before = c.read();
        effect.Attach(1);
        effect.Detach();
        effect.Attach(c.level);
        EXPECT_NEAR(c.read(), before + c.added, 1e-6) << "the level's value, as the node re-attaches it";
        effect.Detach();
        EXPECT_NEAR(c.read(), before, 1e-6);
        // The effect has to remember that it is already off. Taking its value away again would
        // push the sale price 0.25 below the start.
        effect.Detach();
        EXPECT_NEAR(c.read(), before, 1e-6) << "a second detach takes nothing more";
    }
}

TEST_F(ScienceEffectsTest, EveryTypeShowsItsFigureAtALevel) {
    for (std::uint32_t index = 0; index < std::size(FIGURE_CASES); ++index) {
        const FigureCase& c = FIGURE_CASES[index];
        SCOPED_TRACE(c.name);
        IScienceEffector& effect = Effect(FIGURE_ROWS + index);
        EXPECT_FLOAT_EQ(effect.GetValue(c.index, c.level), c.figure);
        EXPECT_EQ(effect.GetValue(c.index, 0), 0);
        EXPECT_EQ(static_cast<int>(effect.Data()->m_eEffectType), c.type);
    }
}

// Type 22 gets only the first of its two lists. That one still works, and level 2 gives 3 - 1 = 2
// extra reborns, while the second counts as 0 and leaves the relic income alone.
TEST_F(ScienceEffectsTest, AListShorterThanTheLevelCountsZeroAndSaysSo) {
    // The constructor has logged in already, with nodes made from the old table. Row 400 becomes a
    // node only at a new login, which also renews the `science` pointer that `Effect` goes
    // through.
    battle.Logout();
    battle.tables.Put<ScienceDataItem>(NodeRow(400, 22, "1,3", "1,3"));
    LogInScience();
    LogCapture log;
    Effect(400).Attach(2);
    EXPECT_EQ(log.Count("Science 400 has no entry for level 2 in the second list of effect_paramfor_level"), 1);
    EXPECT_NEAR(RelicIncome(), 0, 1e-9);
    EXPECT_EQ(ExtraReborns(), 2);
    Effect(400).Detach();
    EXPECT_EQ(ExtraReborns(), 0);
}

// The tower effects.

/// Registered on an attacker before the effect, so that it hears each event after the effect has had it.
class AttackJournal : public Object, public ITowerAttackerCallback {
public:
    // Taken at the moment of damage: the attack's number, the damage share in ten-thousandths (0
    // on an ordinary shot), whether the target bears the mark, and the damage as the effect left
    // it.
    struct Hit {
        int count;
        int coef;
        bool marked;
        double damage;
    };

    void OnBeginAttack(TowerAttacker& /*attacker*/) override {}
    void OnPreDamagePhase1(TowerAttacker& /*attacker*/, UnitEntity& /*source*/, MonsterBehavior& /*target*/,
                           DamageDetail& detail) override {
        chances.push_back(detail.m_fCriticalChance);
    }
    void OnPreDamagePhase2(TowerAttacker& /*attacker*/, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override {
        // Hits without a projectile end here, as only a shot has the items read below. The direct
        // probes of the health test therefore add to `chances` and not to `hits`.
        const auto* shot = As<ProjectileBehavior>(&source);
        if (!shot) return;
        hits.push_back({shot->Item(ScienceEffector_TowerEffect::DAMAGE_COUNT_KEY),
                        shot->Item(ScienceEffector_TowerEffect::DAMAGE_COEF_KEY),
                        target.BuffController()->HasBuff(IndexerStatic::GetBuff(MARK_BUFF)),
                        detail.m_damage.ToDouble()});
    }
    void OnEndAttack(TowerAttacker& attacker) override { cooldowns.push_back(attacker.CurrentCooldown()); }

    std::vector<Hit> hits;
    std::vector<float> chances;
    std::vector<float> cooldowns;
};

/// Every hit that a monster's health takes: its origin and what it took.
struct TakenHits {
    std::vector<EDamageBy> by;
    std::vector<double> damage;
};

// The listener shares the record, so it stays valid while either the test or the listener holds
// it. `realDamage` is what the health really lost: a hit of 100 on the last 50 is noted as 50.
std::shared_ptr<TakenHits> RecordHits(MonsterBehavior& monster) {
    auto hits = std::make_shared<TakenHits>();
    monster.m_health->OnPostDamage.Add([hits](DamageDetail& detail, Value realDamage, Value /*overflow*/) {
        hits->by.push_back(detail.m_damageBy);
        hits->damage.push_back(realDamage.ToDouble());
    });
    return hits;
}

class ScienceTowerEffectTest : public ScienceEffectsTest {
protected:
    // Runs after the constructor, so the login is done and no tower effect is attached yet; that
    // puts the journal on the attacker first. The target stands still and has 1e9 health, so it
    // neither walks away nor dies while hits are counted.
    void SetUp() override {
        tower = StageTower(1, 0);
        monster = SpawnMonster();
        Stand(*monster);
        tower->m_attacker->Regist(journal.get());
    }

    /// Frames until the tower's shots have hit `count` times; a minute at most.
    void PlayHits(std::size_t count) {
        for (int frame = 0; frame < 3600 && journal->hits.size() < count; ++frame)
            battle.Frame(FRAME);
        ASSERT_GE(journal->hits.size(), count);
    }

    Ref<TowerBehavior> tower;
    Ref<MonsterBehavior> monster;
    const Ref<AttackJournal> journal = Make<AttackJournal>();
};

// Node 309 works on class 2, whose first tower is 3. The manager's listeners are compared with
// their number before Attach, since others may listen there too.
TEST_F(ScienceTowerEffectTest, ItListensToTheTowersOfItsClassAlsoThoseBuiltLaterUntilDetach) {
    const Ref<TowerBehavior> blast = StageTower(3, 1);
    const std::size_t managerListeners = Towers().m_allRegistedCB.size();
    ScienceEffector_TowerEffect& effect = TowerEffect(309);
    effect.Attach(1);
    EXPECT_EQ(Towers().m_allRegistedCB.size(), managerListeners + 1);
    EXPECT_EQ(blast->m_attacker->m_allRegistedCB.size(), 1u);
    EXPECT_EQ(tower->m_attacker->m_allRegistedCB.size(), 1u) << "only the journal: tower 1 is sharp";

    // Both towers come after Attach, so the effect can reach them only through its listener on the
    // tower manager. The sharp one in slot 1 must stay without a listener.
    ASSERT_EQ(Towers().SpawnAtFactory(3, 0, SpawnTowerType::TrySpawn), 0);
    ASSERT_EQ(Towers().SpawnAtFactory(1, 1, SpawnTowerType::TrySpawn), 1);
    const Ref<TowerBehavior> later = Towers().FactoryLocation2TowerMap().at(0);
    EXPECT_EQ(later->m_attacker->m_allRegistedCB.size(), 1u);
    EXPECT_THAT(Towers().FactoryLocation2TowerMap().at(1)->m_attacker->m_allRegistedCB, IsEmpty());
    EXPECT_EQ(effect.RegisteredAttackers().size(), 2u);

    effect.Detach();
    EXPECT_EQ(Towers().m_allRegistedCB.size(), managerListeners);
    EXPECT_THAT(blast->m_attacker->m_allRegistedCB, IsEmpty());
    EXPECT_THAT(later->m_attacker->m_allRegistedCB, IsEmpty());
    EXPECT_THAT(effect.RegisteredAttackers(), IsEmpty());
}

// The count travels with each shot and runs 1, 2, 3, 0, a round of 3 + 1 attacks, with the mark on
// 3. The hit after it is unmarked because the buff has run out by then. Eight hits show two whole
// rounds.
TEST_F(ScienceTowerEffectTest, MarkedMarksTheThirdAttackOfEveryFourWithASecondParameterOfThree) {
    TowerEffect(301).Attach(1);
    PlayHits(8);
    std::vector<int> counts;
    std::vector<bool> marks;
    for (std::size_t index = 0; index < 8; ++index) {
        counts.push_back(journal->hits[index].count);
        marks.push_back(journal->hits[index].marked);
    }
    EXPECT_THAT(counts, ElementsAre(1, 2, 3, 0, 1, 2, 3, 0));
    EXPECT_THAT(marks, ElementsAre(false, false, true, false, false, false, true, false));
}

TEST_F(ScienceTowerEffectTest, MarkedMarksEveryAttackWithASecondParameterOfZero) {
    TowerEffect(302).Attach(1);
    PlayHits(3);
    for (const AttackJournal::Hit& hit : journal->hits)
        EXPECT_TRUE(hit.marked);
}

// The bad id is noticed at the hit and not at Attach, so the log capture can start after it. The
// hit itself still lands, as `PlayHits` needs one.
TEST_F(ScienceTowerEffectTest, AMarkOfAnEffectThatIsNoneIsLoggedAndAttachesNothing) {
    TowerEffect(310).Attach(1);
    LogCapture log;
    PlayHits(1);
    EXPECT_GE(log.Count("Science 310 marks with effect 9999, which has no row"), 1);
    EXPECT_THAT(monster->BuffController()->BuffList(), IsEmpty());
}

// A second parameter of 10000 is a chance of 100 %, so the alternation is certain. A follow-up
// does not arm another one, or every hit after the first would be at half damage.
TEST_F(ScienceTowerEffectTest, ChanceFireRepeatAlternatesArmedAttacksAndHalfDamageFollowUps) {
    TowerEffect(303).Attach(1);
    PlayHits(6);
    const float cooldown = tower->m_attacker->Cooldown();
    ASSERT_GE(journal->cooldowns.size(), 4u);
    for (std::size_t index = 0; index < 4; ++index) {
        const float expected = index % 2 == 0 ? cooldown * TowerAttacker::REPEAT_COOLDOWN_FACTOR : cooldown;
        EXPECT_NEAR(journal->cooldowns[index], expected, FRAME) << "attack " << index + 1;
    }
    // The first hit is an ordinary shot and serves as the measure for the rest. That works because
    // `StageTower` sets the critical chance to 0, so no hit is larger by chance.
    const double normal = journal->hits[0].damage;
    for (std::size_t index = 0; index < 6; ++index) {
        const bool followUp = index % 2 == 1;
        EXPECT_EQ(journal->hits[index].coef, followUp ? 5000 : 0) << "hit " << index + 1;
        EXPECT_NEAR(journal->hits[index].damage, followUp ? normal * 0.5 : normal, normal * 1e-6);
    }
}

// The tower's own chance is 0, so the journal notes the effect's part alone: 3000 is 0.3. The
// bound is included: 800 of 1000 health still counts, 799 (79.9 %) does not. No frame is played,
// so the tower adds no shots of its own.
TEST_F(ScienceTowerEffectTest, HighHealthHighCritRaisesTheChanceDownToTheShareOfMaximumHealth) {
    const Ref<MonsterBehavior> target = SpawnMonster(1000);
    TowerEffect(304).Attach(1);
    const auto probe = [&] {
        tower->m_attacker->DamageMonster(nullptr, *target, Value(0), EDamageType::Sharp, EDamageBy::TowerProjectile,
                                         false);
    };
    // Goes straight to the health and past the attacker, so that the journal notes no chance for
    // it.
    const auto lose = [&](double damage) {
        DamageDetail detail(tower, target, Value(damage), EDamageType::Sharp, EDamageBy::DamageEffector);
        target->m_health->ApplyDamage(detail, false);
    };
    probe();
    lose(200);
    probe();  // Exactly 80 %.
    lose(1);
    probe();
    EXPECT_THAT(journal->chances, ElementsAre(testing::FloatEq(0.3f), testing::FloatEq(0.3f), 0.0f));
}

// The repeat reaches the health before the hit that caused it, so it is recorded first. It has an
// origin of its own, `ScienceEffector`, and does not bring on a further repeat.
TEST_F(ScienceTowerEffectTest, CritExtraDamageRepeatsAShareOfACriticalProjectileHit) {
    TowerEffect(305).Attach(1);
    const Ref<ProjectileBehavior> shot = Projectiles().Spawn<ProjectileBehavior>(tower->m_id, tower);
    const auto hits = RecordHits(*monster);
    const auto strike = [&](const Ref<UnitEntity>& source) {
        tower->m_attacker->DamageMonster(source, *monster, Value(100), EDamageType::Sharp, EDamageBy::TowerProjectile,
                                         false);
    };
    strike(shot);
    EXPECT_THAT(hits->by, ElementsAre(EDamageBy::TowerProjectile)) << "not critical";
    hits->by.clear();
    hits->damage.clear();

    SetCriticalChance(*tower, 1);
    strike(shot);
    ASSERT_THAT(hits->by, ElementsAre(EDamageBy::ScienceEffector, EDamageBy::TowerProjectile));
    EXPECT_NEAR(hits->damage[0], hits->damage[1] * 0.2, hits->damage[1] * 1e-6);

    strike(nullptr);
    EXPECT_EQ(hits->by.size(), 3u) << "a hit of the tower itself is no projectile's";
}

// The number of repeats is the parameter divided by 10000 and rounded down: 25000 gives 2, 9999
// none, 50000 five. They land before the hit itself, each at its full damage.
TEST_F(ScienceTowerEffectTest, DamageCountRepeatsASummonsHitUntilOneKills) {
    const Ref<TowerBehavior> summoner = StageTower(7, 2);
    const Ref<SummonBehavior> summon = Game().Get<SummonManager>()->Spawn<SummonBehavior>(1, summoner);
    const auto strike = [&](MonsterBehavior& target) {
        summoner->m_attacker->DamageMonster(summon, target, Value(100), EDamageType::Blast, EDamageBy::TowerProjectile,
                                            false);
    };
    struct Repeats {
        std::uint32_t node;
        double health;
        std::vector<EDamageBy> by;
        std::vector<double> damage;
    };
    const auto science = EDamageBy::ScienceEffector;
    const auto own = EDamageBy::TowerProjectile;
    // The last case has 250 health: two repeats take 100 each, and the third takes the remaining
    // 50 and kills. The other two repeats and the summon's own hit must not follow.
    const Repeats cases[] = {
        {306, 1e9, {science, science, own}, {100, 100, 100}},
        {307, 1e9, {own}, {100}},
        {308, 250, {science, science, science}, {100, 100, 50}},
    };
    for (const Repeats& c : cases) {
        TowerEffect(c.node).Attach(1);
        const Ref<MonsterBehavior> target = SpawnMonster(c.health);
        const auto hits = RecordHits(*target);
        strike(*target);
        EXPECT_THAT(hits->by, ElementsAreArray(c.by)) << "node " << c.node;
        EXPECT_THAT(hits->damage, ElementsAreArray(c.damage)) << "node " << c.node;
        // Taken off before the next case, whose hits would otherwise get the repeats of both
        // nodes.
        TowerEffect(c.node).Detach();
    }

    // Two repeats and the hit make 3, although tower 1 attacks and tower 7 owns the summon. The
    // stray summon below belongs to a monster, so it adds its one hit only.
    TowerEffect(306).Attach(1);
    const auto hits = RecordHits(*monster);
    tower->m_attacker->DamageMonster(summon, *monster, Value(100), EDamageType::Sharp, EDamageBy::TowerProjectile,
                                     false);
    EXPECT_EQ(hits->by.size(), 3u) << "whichever tower's attacker deals it, the summon's owner is a tower";
    const Ref<SummonBehavior> stray = Game().Get<SummonManager>()->Spawn<SummonBehavior>(1, monster);
    tower->m_attacker->DamageMonster(stray, *monster, Value(100), EDamageType::Sharp, EDamageBy::TowerProjectile,
                                     false);
    EXPECT_EQ(hits->by.size(), 4u) << "a summon of no tower's is not repeated";
}

// 2000 takes 20 % off, so the factor is 0.8. The monsters do not go through `Stand` here, as its
// -1 would leave no speed to compare.
TEST_F(ScienceEffectsTest, MonsterSpeedSlowsTheLivingAndTheNewOfItsTypeAndGivesTheSpeedBack) {
    const Ref<MonsterBehavior> walker = SpawnMonster();
    const Ref<MonsterBehavior> boss = SpawnMonster(1e9, BOSS);
    const float walkerSpeed = walker->Data()->m_fMoveSpeed;
    const float bossSpeed = boss->Data()->m_fMoveSpeed;
    IScienceEffector& all = Effect(311);
    all.Attach(1);
    EXPECT_FLOAT_EQ(walker->m_controller->Speed(), walkerSpeed * 0.8f);
    EXPECT_FLOAT_EQ(boss->m_controller->Speed(), bossSpeed * 0.8f);
    const Ref<MonsterBehavior> late = SpawnMonster();
    EXPECT_FLOAT_EQ(late->m_controller->Speed(), walkerSpeed * 0.8f);

    all.Detach();
    EXPECT_FLOAT_EQ(walker->m_controller->Speed(), walkerSpeed);
    EXPECT_FLOAT_EQ(late->m_controller->Speed(), walkerSpeed);
    // Level 2 takes 30 % off the full speed. Worked out from a speed that was still slowed, the
    // factor would be 0.8 * 0.7 = 0.56.
    all.Attach(2);
    EXPECT_FLOAT_EQ(walker->m_controller->Speed(), walkerSpeed * 0.7f) << "from the monster's own speed";
    all.Detach();
    EXPECT_FLOAT_EQ(SpawnMonster()->m_controller->Speed(), walkerSpeed) << "no longer subscribed";

    IScienceEffector& bosses = Effect(312);
    bosses.Attach(1);
    EXPECT_FLOAT_EQ(walker->m_controller->Speed(), walkerSpeed);
    EXPECT_FLOAT_EQ(boss->m_controller->Speed(), bossSpeed * 0.5f);
    bosses.Detach();
}

// The sample's own rows.

TEST(ScienceSampleTest, TheSampleHasANodeOfEveryTypeAndWhatItsNodesName) {
    BattleFixture battle;
    battle.tables.LoadSample();
    std::set<int> types;
    for (const auto& [id, row] : OrvixStatic::ConfigFinder<ScienceDataItem>::GetAll()) {
        const auto node = Make<ScienceData>(*row);
        types.insert(static_cast<int>(node->m_eEffectType));
        EXPECT_TRUE(ScienceEffectorFactory::Spawn(node)) << "node " << id;
        // There may be more prices than levels but not fewer, while the shown figures must match
        // the number of levels exactly.
        EXPECT_GE(node->m_iNeedPointForLevel.size(), static_cast<std::size_t>(node->m_iMaxLevel)) << "node " << id;
        EXPECT_EQ(node->m_iEffectDescParamsForLevel.size(), static_cast<std::size_t>(node->m_iMaxLevel)) << id;
        if (node->m_eEffectType != EScienceEffectType::Marked) continue;
        // For this type the level list holds effect ids and not amounts. Each has to lead to an
        // effect row and on to a buff row, or there would be nothing to mark with.
        for (const int effectId : node->m_iEffectParamsForLevel) {
            const Ref<EffectData> effect = IndexerStatic::GetEffect(effectId);
            ASSERT_TRUE(effect) << "effect " << effectId;
            EXPECT_TRUE(IndexerStatic::GetBuff(effect->m_iEffectParams1)) << "effect " << effectId;
        }
    }
    EXPECT_EQ(types.size(), 25u);
    EXPECT_EQ(*types.rbegin(), 24);
}

}  // namespace
}  // namespace OrvixLogic
