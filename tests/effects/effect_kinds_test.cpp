/*
 * Checks what the other kinds of effect change on a unit and what detaching them gives back. A
 * test makes an effect row with Effect(), applies it with Apply(), undoes it with Take() and reads
 * the change from the doubles' counters, additive records or health. Ratios are written in
 * ten-thousandths, so 2000 means 0.2, whereas defences are whole numbers. Most stacking kinds
 * return everything on one detach; NoHeal is the exception and returns a single step. Kinds that
 * do not fit the unit they are applied to must leave it unchanged.
 */
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/constants/common_dic_config.h"
#include "config/enums/effect_enums.h"
#include "config/indexer_static.h"
#include "config/rows/effect_rows.h"
#include "effects/effect_world.h"
#include "support/log_capture.h"

namespace OrvixLogic::testing_effects {
namespace {

using testing::IsEmpty;

class EffectKindsTest : public testing::Test {
protected:
    EffectKindsTest() {
        // All three buffs carry effect 600, which is not created here, so a test that attaches one
        // puts that row in first. 13101 matches 13001 except for its buff_status, which is what
        // makes Purify keep it.
        world.battle.tables.Set<BuffDataItem>(R"([
            {"id": 13001, "buff_type": 2, "effect": 600},
            {"id": 13101, "buff_type": 2, "buff_status": 1, "effect": 600},
            {"id": 13201, "buff_type": 1, "effect": 600}
        ])");
        // Scales debuff durations by monster type. Key 2 is the one that departs from 1, and it
        // halves 2.5 s to 1.25 s for the strong monster in the AttachBuff test.
        CommonDicConfig::Instance().m_monsterDebuffIncomeCoefMap = {{0, 1.0f}, {1, 1.0f}, {2, 0.5f}, {3, 1.0f}};
    }

    /// An effect of the kind with these parameters, as its own table row.
    Ref<EffectData> Effect(EEffectType kind, int p1 = 0, int u1 = 0, int p2 = 0) {
        // Each call takes a new id, so two calls with equal parameters still give two separate
        // effects. The NoHeal test depends on that.
        const int id = ++m_lastId;
        // The doubled braces are fmt's escape for the literal braces of the JSON object.
        world.battle.tables.Put<EffectDataItem>(fmt::format(
            R"({{"id": {}, "effect_type": {}, "effect_params1": {}, "effect_unit1": {}, "effect_params2": {}}})", id,
            static_cast<int>(kind), p1, u1, p2));
        return IndexerStatic::GetEffect(id);
    }
    // Leaves the source null unless a test names one; the AttachBuff and Call tests do, because
    // the source decides their result.
    static void Apply(UnitEntity& unit, const Ref<EffectData>& effect, const Ref<UnitEntity>& source = nullptr) {
        EffectWorld::Effector(unit).Attach(effect, source, EEffectSourceType::Buff);
    }
    static void Take(UnitEntity& unit, const Ref<EffectData>& effect) { EffectWorld::Effector(unit).Detach(effect); }
    static double HealthShare(UnitEntity& monster) {
        const TestHealth& health = EffectWorld::Health(monster);
        return health.health.ToDouble() / health.maxHealth.ToDouble();
    }

    EffectWorld world;
    const Ref<TestTower> tower = world.Tower();
    const Ref<TestMonster> monster = world.Monster();

private:
    // Incremented before use, so generated ids start at 601 and do not overwrite row 600, which
    // the buffs refer to.
    int m_lastId = 600;
};

TEST_F(EffectKindsTest, TowerStatsStackAndOneDetachTakesThemBack) {
    struct Case {
        EEffectType kind;
        float TowerAdditive::*field;
    };
    // Pairs each kind with the field it must change, as a pointer to member, so one loop can run
    // the same steps for all of them.
    const Case cases[] = {
        {EEffectType::Cooldown, &TowerAdditive::m_cooldownPercent},
        {EEffectType::CritChance, &TowerAdditive::m_critChance},
        {EEffectType::CritDamage, &TowerAdditive::m_critDamage},
        {EEffectType::Range, &TowerAdditive::m_rangePercent},
        {EEffectType::Damage, &TowerAdditive::m_damagePercent},
        {EEffectType::DropCoin, &TowerAdditive::m_coinAdditive},
    };
    for (const Case& c : cases) {
        const Ref<EffectData> effect = Effect(c.kind, 2000);
        Apply(*tower, effect);
        Apply(*tower, effect);
        // Two applications of 2000 add 0.2 each. The detach below has to take back the whole 0.4,
        // and a further detach must not push the field below zero.
        EXPECT_FLOAT_EQ(tower->BuffRecord().*c.field, 0.4f) << static_cast<int>(c.kind);
        Take(*tower, effect);
        EXPECT_EQ(tower->BuffRecord().*c.field, 0) << static_cast<int>(c.kind);
        Take(*tower, effect);
        EXPECT_EQ(tower->BuffRecord().*c.field, 0);
        Apply(*monster, Effect(c.kind, 2000));  // No tower: nothing, unless coins.
    }
    // The monster was given each kind once, so its coin bonus is a single 0.2.
    EXPECT_FLOAT_EQ(monster->BuffRecord().m_coinAdditive, 0.2f);
    // One record in the table shows that the kinds meant for towers added nothing under another
    // source.
    EXPECT_EQ(monster->table->m_list.size(), 1u);
}

TEST_F(EffectKindsTest, DefencesAddWholeNumbersToTheMonstersBuffRecord) {
    struct Case {
        EEffectType kind;
        int MonsterAdditive::*field;
    };
    const Case cases[] = {
        {EEffectType::AllDefence, &MonsterAdditive::m_allDefence},
        {EEffectType::SharpDefence, &MonsterAdditive::m_sharpDefence},
        {EEffectType::BlastDefence, &MonsterAdditive::m_blastDefence},
        {EEffectType::MagicDefence, &MonsterAdditive::m_magicDefence},
    };
    for (const Case& c : cases) {
        const Ref<EffectData> effect = Effect(c.kind, 1500);
        Apply(*monster, effect);
        Apply(*monster, effect);
        // 1500 + 1500 = 3000, with no division by ten thousand as for the percentages.
        EXPECT_EQ(monster->BuffRecord().*c.field, 3000) << static_cast<int>(c.kind);
        Take(*monster, effect);
        EXPECT_EQ(monster->BuffRecord().*c.field, 0);
    }
    Apply(*tower, Effect(EEffectType::AllDefence, 1500));
    // Reads the list itself and not BuffRecord(), which asks the table for a Buff record; an empty
    // list shows that the effect did not touch the tower.
    EXPECT_THAT(tower->table->m_list, IsEmpty());
}

TEST_F(EffectKindsTest, CountedStatesAreGivenBackWhole) {
    const Ref<EffectData> stun = Effect(EEffectType::Stun);
    const Ref<EffectData> slow = Effect(EEffectType::SpeedAdjust, -2500);
    const Ref<EffectData> vulnerable = Effect(EEffectType::Vulnerable, 1000);
    const Ref<EffectData> ignore = Effect(EEffectType::IgnoreInvisible);
    // Two rounds build up 2 stuns, 2 × −0.25 = −0.5 speed, 2 × 0.1 = 0.2 vulnerability and 2
    // ignores. Each effect is then detached once, and that must undo both rounds.
    for (int i = 0; i < 2; ++i) {
        Apply(*monster, stun);
        Apply(*monster, slow);
        Apply(*monster, vulnerable);
        Apply(*tower, ignore);
    }
    EXPECT_EQ(monster->GetComponent<TestMonsterController>()->stunCount, 2);
    EXPECT_FLOAT_EQ(monster->BuffRecord().m_moveSpeedPercent, -0.5f);
    EXPECT_FLOAT_EQ(EffectWorld::Health(*monster).effectorCoef, 0.2f);
    EXPECT_EQ(tower->GetComponent<TestTowerController>()->ignoreCount, 2);
    for (const auto& effect : {stun, slow, vulnerable})
        Take(*monster, effect);
    Take(*tower, ignore);
    EXPECT_EQ(monster->GetComponent<TestMonsterController>()->stunCount, 0);
    EXPECT_EQ(monster->BuffRecord().m_moveSpeedPercent, 0);
    EXPECT_EQ(EffectWorld::Health(*monster).effectorCoef, 0);
    EXPECT_EQ(tower->GetComponent<TestTowerController>()->ignoreCount, 0);

    // No assertion follows these two calls: the check is that an effect whose component the unit
    // lacks passes without a crash.
    Apply(*tower, Effect(EEffectType::Vulnerable, 1000));  // A tower has no health to change.
    Apply(*monster, Effect(EEffectType::IgnoreInvisible));
}

TEST_F(EffectKindsTest, OneRevealOutweighsTenConcealments) {
    // A first parameter of 0 conceals with weight 1, and 1 reveals with weight 10.
    const Ref<EffectData> conceal = Effect(EEffectType::Visible, 0);
    const Ref<EffectData> reveal = Effect(EEffectType::Visible, 1);
    Apply(*monster, conceal);
    EXPECT_EQ(monster->visibility, -1);
    EXPECT_FALSE(monster->IsVisible());
    Apply(*monster, reveal);
    // −1 + 10 = 9. Ten concealments against one reveal would give 0, which still counts as
    // visible; an eleventh would hide the monster.
    EXPECT_EQ(monster->visibility, 9);
    Take(*monster, reveal);
    EXPECT_EQ(monster->visibility, -1);
    Take(*monster, conceal);
    EXPECT_EQ(monster->visibility, 0);
}

TEST_F(EffectKindsTest, HealthLoseTakesTheShareOfTheMonstersType) {
    // The three parameters are the shares for normal, strong and boss monsters: 5 %, 10 % and 1 %.
    // A monster of type All matches none of them and loses nothing.
    const Ref<EffectData> effect = Effect(EEffectType::HealthLose, 500, 1000, 100);
    struct Case {
        EMonsterType type;
        double left;
    };
    for (const Case c : {Case{EMonsterType::Normal, 0.95}, Case{EMonsterType::Strong, 0.9},
                         Case{EMonsterType::Boss, 0.99}, Case{EMonsterType::All, 1}}) {
        // A new monster per case, because losses on a shared one would add up.
        const Ref<TestMonster> target = world.Monster({}, c.type);
        Apply(*target, effect);
        EXPECT_NEAR(HealthShare(*target), c.left, 1e-9) << static_cast<int>(c.type);
    }
}

TEST_F(EffectKindsTest, LifeAdjustHealsOrTakesAShareOfTheMaximum) {
    EffectWorld::Health(*monster).health = Value(500);
    // With a unit of 0 the effect does nothing, so health stays at 500 of 1000; the calls with
    // unit 1 take effect.
    Apply(*monster, Effect(EEffectType::LifeAdjust, 3000, 0));
    EXPECT_DOUBLE_EQ(HealthShare(*monster), 0.5);
    Apply(*monster, Effect(EEffectType::LifeAdjust, -2000, 1));
    EXPECT_NEAR(HealthShare(*monster), 0.3, 1e-9);
    // The share is of the maximum, not of the current health: 300 + 30 % of 1000 = 600.
    Apply(*monster, Effect(EEffectType::LifeAdjust, 3000, 1));
    EXPECT_NEAR(HealthShare(*monster), 0.6, 1e-9);
    Apply(*monster, Effect(EEffectType::LifeAdjust, 9000, 1));
    EXPECT_DOUBLE_EQ(HealthShare(*monster), 1) << "never above the maximum";
    Apply(*monster, Effect(EEffectType::NoHeal));
    Apply(*monster, Effect(EEffectType::LifeAdjust, -2000, 1));
    // Starting from full health, the loss of 20 % goes through while healing is refused, and this
    // heal is dropped, which leaves 0.8.
    Apply(*monster, Effect(EEffectType::LifeAdjust, 3000, 1));
    EXPECT_NEAR(HealthShare(*monster), 0.8, 1e-9) << "no healing while refused";
}

TEST_F(EffectKindsTest, NoHealGivesBackOneStepAndNothingItDidNotTake) {
    const Ref<EffectData> noHeal = Effect(EEffectType::NoHeal);
    // Detaching before any application must not lower the count, or a later refusal would be
    // cancelled out.
    Take(*monster, noHeal);
    Apply(*monster, Effect(EEffectType::NoHeal));
    Take(*monster, noHeal);  // Its object has applied nothing yet.
    EXPECT_EQ(EffectWorld::Health(*monster).noHealCount, 1);
    Apply(*monster, noHeal);
    Apply(*monster, noHeal);
    Take(*monster, noHeal);
    Take(*monster, noHeal);
    // 1 from the other effect + 2 applied − 1 given back = 2. The second detach finds nothing left
    // to give back.
    EXPECT_EQ(EffectWorld::Health(*monster).noHealCount, 2) << "applied twice, given back once: still refused";
    EXPECT_FALSE(EffectWorld::Health(*monster).CanHeal());
}

TEST_F(EffectKindsTest, PurifyClearsTheTypeItNamesAndKeepsResidents) {
    world.battle.tables.Put<EffectDataItem>(R"({"id": 600, "effect_type": 12})");
    auto& buffs = EffectWorld::Buffs(*monster);
    const auto fill = [&] {
        buffs.AttachBuff(IndexerStatic::GetBuff(13001), monster, 5);
        buffs.AttachBuff(IndexerStatic::GetBuff(13101), monster, 5);
        buffs.AttachBuff(IndexerStatic::GetBuff(13201), monster, 5);
    };
    fill();
    // Parameter 1 switches to clearing by type and the unit names buff_type 2. That removes 13001,
    // while 13101 stays as a resident and 13201 has another type.
    Apply(*monster, Effect(EEffectType::Purify, 1, 2));
    ASSERT_EQ(buffs.BuffList().size(), 2u) << "the one-off debuff went";
    EXPECT_TRUE(buffs.HasBuff(IndexerStatic::GetBuff(13101)));
    EXPECT_TRUE(buffs.HasBuff(IndexerStatic::GetBuff(13201)));
    Apply(*monster, Effect(EEffectType::Purify, 1, 7));
    EXPECT_EQ(buffs.BuffList().size(), 2u) << "no such type";
    // With 0 no type is named. One entry remains in the list, marked as not attached, so the
    // list's size alone does not tell which buffs are active.
    Apply(*monster, Effect(EEffectType::Purify, 0));
    ASSERT_EQ(buffs.BuffList().size(), 1u);
    EXPECT_FALSE(buffs.BuffList()[0]->m_bIsAttached);
}

TEST_F(EffectKindsTest, AttachBuffGivesItsDurationInSecondsToTheBuffRules) {
    world.battle.tables.Put<EffectDataItem>(R"({"id": 600, "effect_type": 12})");
    // The second parameter is the duration in milliseconds: 2500 gives 2.5 s.
    const Ref<EffectData> effect = Effect(EEffectType::AttachBuff, 13001, 0, 2500);
    Apply(*monster, effect, tower);
    const Ref<UBuffDataStore> data = EffectWorld::Buffs(*monster).GetBuff(IndexerStatic::GetBuff(13001));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->m_fDurationTime, 2.5f);
    EXPECT_EQ(data->m_source, tower);
    // Shows that the buff's own effect 600, a NoHeal row, was applied along with it.
    EXPECT_EQ(EffectWorld::Health(*monster).noHealCount, 1);
    Take(*monster, effect);
    EXPECT_TRUE(EffectWorld::Buffs(*monster).HasBuff(IndexerStatic::GetBuff(13001))) << "the buff lives on";

    const Ref<TestMonster> strong = world.Monster({}, EMonsterType::Strong);
    Apply(*strong, effect, tower);
    // 2.5 s × 0.5 = 1.25 s.
    EXPECT_EQ(EffectWorld::Buffs(*strong).GetBuff(IndexerStatic::GetBuff(13001))->m_fDurationTime, 1.25f)
        << "then scaled by the monster's type";
    LogCapture log;
    Apply(*world.Monster({}, EMonsterType::Normal), Effect(EEffectType::AttachBuff, 99999, 0, 2500));
    EXPECT_EQ(log.Count("An effect attaches buff 99999, which the buff table lacks"), 1);
}

TEST_F(EffectKindsTest, CallIsOwnedByTheSourceTowerOrTheUnitsTower) {
    const Ref<EffectData> call = Effect(EEffectType::Call, 42);
    monster->position = {1, 0, 2};
    // Neither the source nor the affected unit is a tower here, so there is nobody to own a summon
    // and nothing is spawned.
    Apply(*monster, call, monster);
    EXPECT_THAT(world.manager->spawns, IsEmpty());
    Apply(*monster, call, tower);
    const Ref<TestSummon> summon = world.Summon(tower);
    tower->position = {5, 0, 5};
    // The source is a summon and the affected unit is the tower. Both lead to the same owner, so
    // the position is what sets this spawn apart from the first.
    Apply(*tower, call, summon);
    ASSERT_EQ(world.manager->spawns.size(), 2u);
    EXPECT_EQ(world.manager->spawns[0].owner, tower);
    // The summon appears where the affected unit stands, not where its owner does.
    EXPECT_EQ(world.manager->spawns[0].position, (Vector3{1, 0, 2}));
    EXPECT_EQ(world.manager->spawns[1].owner, tower);
    EXPECT_EQ(world.manager->spawns[1].summonId, 42);
    EXPECT_EQ(world.manager->spawns[1].position, (Vector3{5, 0, 5}));
}

}  // namespace
}  // namespace OrvixLogic::testing_effects
