/*
 * Checks how a unit's effector decides whether an effect row fires, when it runs and which units
 * it reaches. The fixture fills the effect table, and a case then applies a row through the
 * hitting tower (TryAttachEffectToTarget) or through the receiving unit (TryAttachEffect). Both
 * return the units reached at once, so a delayed row gives an empty list and shows its result
 * after the timers are advanced. Outcomes are read back from stun counts, recorded hits, the
 * tower's cooldown bonus and a running batch number compared before and after.
 */
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/indexer_static.h"
#include "config/rows/effect_rows.h"
#include "effects/effect_world.h"
#include "platform/frame/random.h"

namespace OrvixLogic::testing_effects {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class UnitEffectorTest : public testing::Test {
protected:
    // Fractions are stored in ten-thousandths: range_params 20000 is a range of 2, effect_params1
    // 1000 a bonus of 0.1 and trigger_params 2500 a chance of one in four. For trigger_type 3 the
    // parameter is a number of hits, for trigger_type 4 a delay in milliseconds. A row without a
    // trigger_type fires on every try.
    UnitEffectorTest() {
        // 700s stun monsters, 800s raise a tower's cooldown bonus by 0.1.
        world.battle.tables.Set<EffectDataItem>(R"([
            {"id": 700, "effect_type": 5},
            {"id": 701, "effect_type": 5, "trigger_type": 2},
            {"id": 702, "effect_type": 5, "trigger_type": 3, "trigger_params": 3},
            {"id": 703, "effect_type": 5, "trigger_type": 4, "trigger_params": 1500},
            {"id": 704, "effect_type": 5, "target_range": 1, "range_params": 20000},
            {"id": 705, "effect_type": 5, "trigger_type": 1, "trigger_params": 2500},
            {"id": 706, "effect_type": 5, "trigger_type": 1, "trigger_params": 0},
            {"id": 707, "effect_type": 5, "target_range": 1, "range_params": 20000, "trigger_type": 4,
             "trigger_params": 300},
            {"id": 708, "effect_type": 0, "target_range": 1, "range_params": 20000, "effect_params1": 10},
            {"id": 709, "effect_type": 5, "target_range": 1, "range_params": 10000},
            {"id": 710, "effect_type": 0, "effect_params1": 10, "trigger_type": 4, "trigger_params": 300},
            {"id": 800, "effect_type": 13, "effect_params1": 1000},
            {"id": 801, "effect_type": 13, "effect_params1": 1000, "target_type": 1, "target_range": 1,
             "range_params": 20000}
        ])");
    }

    static Ref<EffectData> Effect(int id) { return IndexerStatic::GetEffect(id); }
    // ClearEffect brings this back to 0, so it tells the stuns in force rather than all that were
    // ever received.
    static int Stuns(UnitEntity& monster) { return monster.GetComponent<TestMonsterController>()->stunCount; }
    static UnitEffector& Effector(UnitEntity& unit) { return EffectWorld::Effector(unit); }

    // Must stay declared before the tower, which is built through it. Both exist before the
    // constructor body fills the table.
    EffectWorld world;
    const Ref<TestTower> tower = world.Tower({0, 0, 0});
};

TEST_F(UnitEffectorTest, TriggersDecideWhetherTheEffectFires) {
    struct Case {
        int effect;
        EEffectSourceType sourceType;
        bool onHit;  // Through the hitting tower, else through the receiving monster.
        int stuns;   // After three tries.
    };
    // Rows 701 and 702 depend on the source type as well as on the path: a critical hit counts
    // when it goes through the tower, not when it is applied at the monster. Row 706 has a chance
    // of 0 and so never fires.
    const Case cases[] = {
        {700, EEffectSourceType::TowerHit, true, 3},
        {700, EEffectSourceType::Init, false, 3},
        {701, EEffectSourceType::TowerHit, true, 0},
        {701, EEffectSourceType::TowerCriticalHit, true, 3},
        {701, EEffectSourceType::TowerCriticalHit, false, 0},
        {702, EEffectSourceType::TowerCriticalHit, true, 1},
        {702, EEffectSourceType::TowerHit, false, 0},  // Counted on a tower's hits only.
        {702, EEffectSourceType::Skill, true, 0},
        {706, EEffectSourceType::TowerHit, true, 0},
    };
    for (const Case& c : cases) {
        // A new monster starts without stuns, but the tower and its hit counter carry over from
        // case to case. The critical 702 case uses up exactly three hits, so the Skill case starts
        // from an empty count and would fire on its third try if skill hits were counted.
        const Ref<TestMonster> monster = world.Monster();
        std::size_t reached = 0;
        for (int hit = 0; hit < 3; ++hit) {
            reached += c.onHit
                           ? Effector(*tower).TryAttachEffectToTarget(monster, Effect(c.effect), c.sourceType).size()
                           : Effector(*monster).TryAttachEffect(Effect(c.effect), tower, c.sourceType).size();
        }
        EXPECT_EQ(Stuns(*monster), c.stuns) << c.effect << " source " << static_cast<int>(c.sourceType);
        // A firing reaches one unit here, so the sizes returned add up to the number of stuns.
        EXPECT_EQ(reached, static_cast<std::size_t>(c.stuns));
    }
}

TEST_F(UnitEffectorTest, ChanceFiresForItsShareOfTheDraws) {
    // A fixed seed gives the same draws on each run, so the tolerance below cannot fail by chance.
    Random::Seed(7);
    const Ref<TestMonster> monster = world.Monster();
    constexpr int DRAWS = 4000;
    for (int i = 0; i < DRAWS; ++i)
        Effector(*tower).TryAttachEffectToTarget(monster, Effect(705), {});
    // A chance of 2500 in 10000 over 4000 draws makes 1000 stuns expected, give or take 100.
    EXPECT_NEAR(Stuns(*monster), DRAWS / 4.0, DRAWS / 40.0);
}

TEST_F(UnitEffectorTest, AccumulateCountsTheTowersHitsWhateverTheTarget) {
    const std::vector monsters{world.Monster(), world.Monster(), world.Monster()};
    std::vector<int> firedAt;
    for (int hit = 1; hit <= 9; ++hit) {
        // The target changes with each hit, so a counter kept per monster would not reach three
        // until hit 7.
        const Ref<TestMonster>& monster = monsters[static_cast<std::size_t>(hit % 3)];
        if (!Effector(*tower).TryAttachEffectToTarget(monster, Effect(702), EEffectSourceType::TowerHit).empty()) {
            firedAt.push_back(hit);
        }
        // Detaching forgets the hit just counted. Hits 1 to 3 fire at 3, hit 4 is lost, and 5 to 7
        // fire at 7, with 8 and 9 left over. Without this line the effect would fire at 3, 6 and
        // 9.
        if (hit == 4) Effector(*tower).DetachEffect(Effect(702));
    }
    EXPECT_THAT(firedAt, ElementsAre(3, 7));
}

TEST_F(UnitEffectorTest, DelayRunsOnTheBattleTimersAtTheSpeedOfItsScheduling) {
    const Ref<TestMonster> monster = world.Monster();
    // The speed at the time of scheduling fixes the delay: 1500 ms at speed 2 is 0.75 s. The later
    // switch to 3 must not shorten it to 0.5 s, which the check after 0.625 s would notice.
    world.battle.Game().SetGameSpeed(2);
    EXPECT_THAT(Effector(*tower).TryAttachEffectToTarget(monster, Effect(703), EEffectSourceType::TowerHit), IsEmpty());
    EXPECT_THAT(Effector(*monster).TryAttachEffect(Effect(703), monster, EEffectSourceType::Init), IsEmpty());
    world.battle.Game().SetGameSpeed(3);
    EffectWorld::AdvanceTimers(0.5f);
    EffectWorld::AdvanceTimers(0.125f);
    // A step of no length gives the timers one more pass without moving the time on, so anything
    // already due has run before the check.
    EffectWorld::AdvanceTimers(0);
    EXPECT_EQ(Stuns(*monster), 0);
    // The steps add up to 0.75 s without rounding, as all of them are binary fractions, so the
    // time lands right on the due moment.
    EffectWorld::AdvanceTimers(0.125f);
    EffectWorld::AdvanceTimers(0);
    EXPECT_EQ(Stuns(*monster), 2) << "after 1500 / 2 ms";
}

TEST_F(UnitEffectorTest, DelayedEffectSkipsADestroyedReceiver) {
    const Ref<TestMonster> kept = world.Monster({0, 0, 0});
    const Ref<TestMonster> gone = world.Monster({0, 0, 1});
    const int batch = UnitEffector::Batch();
    Effector(*tower).TryAttachEffectToTarget(gone, Effect(703), EEffectSourceType::TowerHit);
    Effector(*tower).TryAttachEffectToTarget(kept, Effect(707), EEffectSourceType::TowerHit);  // Reaches both.
    // Comes after both effects are scheduled and before either is due, at 300 and 1500 ms, so the
    // receiver has to be looked at again when the timer fires.
    gone->Destroy();
    EffectWorld::AdvanceTimers(2);
    EffectWorld::AdvanceTimers(0);
    EXPECT_EQ(Stuns(*gone), 0);
    EXPECT_EQ(Stuns(*kept), 1) << "the range around a live centre leaves out the destroyed monster";
    // The ranged effect accounts for the one new batch. The effect whose own receiver is gone uses
    // none, and neither does scheduling.
    EXPECT_EQ(UnitEffector::Batch(), batch + 1);
}

TEST_F(UnitEffectorTest, DelayedEffectIsDroppedAtLogout) {
    Weak<UnitEffector> receiver;
    {
        const Ref<TestMonster> monster = world.Monster();
        receiver = monster->GetComponent<UnitEffector>();
        Effector(*tower).TryAttachEffectToTarget(monster, Effect(703), EEffectSourceType::TowerHit);
        // Takes the monster out of the manager's list. With the local reference ending at the
        // brace, a pending timer that still held the receiver would keep the weak reference alive.
        world.manager->monsters.clear();
    }
    world.battle.Logout();
    EXPECT_TRUE(receiver.expired()) << "no timer holds the receiver";
    world.battle.Login();
    // Goes past the 1500 ms delay in the new session. Nothing is compared afterwards; the timers
    // just have to run without trouble.
    EffectWorld::AdvanceTimers(2);
    EffectWorld::AdvanceTimers(0);
}

TEST_F(UnitEffectorTest, SoldTowersDelayedEffectStillLands) {
    const Ref<TestMonster> monster = world.Monster();
    Weak<TestTower> sold;
    {
        // Hides the fixture's tower of the same name. It is the last one added, so pop_back below
        // removes this one and leaves the fixture's in place.
        const Ref<TestTower> tower = world.Tower();
        sold = tower;
        Effector(*tower).TryAttachEffectToTarget(monster, Effect(710), EEffectSourceType::TowerHit);
        world.manager->towers.pop_back();
        tower->Destroy();
    }
    world.battle.Frame(1.0f / 30);  // The entity manager lets the destroyed tower go.
    EffectWorld::AdvanceTimers(1);
    EffectWorld::AdvanceTimers(0);
    // Ends the test when no hit was recorded, since the next lines index into the list.
    ASSERT_EQ(EffectWorld::Health(*monster).hits.size(), 1u);
    EXPECT_EQ(EffectWorld::Health(*monster).hits[0].attacker, sold.lock());
    EXPECT_EQ(EffectWorld::Health(*monster).hits[0].damage, 20);
}

TEST_F(UnitEffectorTest, RangeReachesVisibleMonstersUnlessTheTowerIgnoresInvisibility) {
    const Ref<TestMonster> centre = world.Monster({0, 0, 0});
    const Ref<TestMonster> edge = world.Monster({3, 5, 0});  // Radius 2 + 1, at any height.
    // Lies 0.01 beyond the reach of 3 that `edge` meets exactly, so the two together pin the limit
    // as inclusive.
    const Ref<TestMonster> outside = world.Monster({3.01f, 0, 0});
    const Ref<TestMonster> hidden = world.Monster({0, 0, 1});
    hidden->visibility = -1;
    EXPECT_THAT(Effector(*tower).TryAttachEffectToTarget(centre, Effect(704), EEffectSourceType::TowerHit),
                ElementsAre(centre, edge));
    tower->GetComponent<TestTowerController>()->ignoreCount = 1;
    EXPECT_THAT(Effector(*tower).TryAttachEffectToTarget(centre, Effect(704), EEffectSourceType::TowerHit),
                ElementsAre(centre, edge, hidden));
    EXPECT_EQ(Stuns(*outside), 0);

    // A summon goes by its tower's setting: the hidden monster is reached while the tower's count
    // is 1 and left out once it is 0.
    const Ref<TestSummon> summon = world.Summon(tower);
    EXPECT_THAT(Effector(*centre).TryAttachEffect(Effect(704), summon, EEffectSourceType::SummonHit),
                ElementsAre(centre, edge, hidden));
    tower->GetComponent<TestTowerController>()->ignoreCount = 0;
    EXPECT_THAT(Effector(*centre).TryAttachEffect(Effect(704), summon, EEffectSourceType::SummonHit),
                ElementsAre(centre, edge));
    // The visibility rule binds towers and their summons. With the skill doll or a monster as the
    // source the hidden one is reached, although the tower's count is back at 0.
    const Ref<UnitEntity> doll = Share(&UnitEntity::SkillDoll());
    EXPECT_THAT(Effector(*centre).TryAttachEffect(Effect(704), doll, EEffectSourceType::Skill),
                ElementsAre(centre, edge, hidden));
    EXPECT_THAT(Effector(*centre).TryAttachEffect(Effect(704), edge, EEffectSourceType::Init),
                ElementsAre(centre, edge, hidden));
}

TEST_F(UnitEffectorTest, RangeReachesTheFirstTwentyFound) {
    std::vector<Ref<TestMonster>> monsters;
    monsters.reserve(25);
    for (int i = 0; i < 25; ++i)
        monsters.push_back(world.Monster());
    // More monsters are in range than the limit allows. They are taken in the order they were
    // made, so indexes 0 to 19 are stunned and 20 is not.
    EXPECT_EQ(Effector(*tower).TryAttachEffectToTarget(monsters[0], Effect(704), {}).size(), 20u);
    EXPECT_EQ(Stuns(*monsters[19]), 1);
    EXPECT_EQ(Stuns(*monsters[20]), 0);

    // Stands about 1.41 from the fixture's tower, within the range of 2. Row 801 has target_type
    // 1, so it reaches towers, the receiver itself included, and passes over the 25 monsters.
    const Ref<TestTower> near = world.Tower({1, 0, 1});
    EXPECT_THAT(Effector(*near).TryAttachEffect(Effect(801), near, EEffectSourceType::Init), ElementsAre(tower, near));
    EXPECT_FLOAT_EQ(tower->BuffRecord().m_cooldownPercent, 0.1f);
}

TEST_F(UnitEffectorTest, NestedRangeApplicationKeepsTheOuterOnesUnits) {
    const std::vector near{world.Monster({0, 0, 0}), world.Monster({1, 0, 0}), world.Monster({2, 0, 0})};
    const std::vector far{world.Monster({100, 0, 0}), world.Monster({100, 0, 1})};
    bool nested = false;
    // Starts a second ranged application in the middle of the first one's walk. If the two shared
    // one list of found units, the outer walk would go on with the far monsters or stop early.
    EffectWorld::Attacker(*tower).onHit = [&](UnitEntity& /*monster*/) {
        // The exchange returns the old flag, so the first hit goes on to nest and later hits
        // return here.
        if (std::exchange(nested, true)) return;
        Effector(*tower).TryAttachEffectToTarget(far[0], Effect(709), EEffectSourceType::TowerHit);
    };
    Effector(*tower).TryAttachEffectToTarget(near[0], Effect(708), EEffectSourceType::TowerHit);
    std::vector<UnitEntity*> hit;
    for (const auto& h : EffectWorld::Attacker(*tower).hits)
        hit.push_back(h.monster);
    EXPECT_THAT(hit, ElementsAre(near[0].get(), near[1].get(), near[2].get()));
    EXPECT_EQ(Stuns(*far[0]) + Stuns(*far[1]), 2);
}

TEST_F(UnitEffectorTest, ApplicationsStackAndOneDetachTakesThemAllBack) {
    Effector(*tower).TryAttachEffect(Effect(800), tower, EEffectSourceType::Init);
    Effector(*tower).TryAttachEffect(Effect(800), tower, EEffectSourceType::Init);
    EXPECT_FLOAT_EQ(tower->BuffRecord().m_cooldownPercent, 0.2f);
    // One detach undoes both applications of the row, and the bonus must return to exactly 0, not
    // merely close to it.
    Effector(*tower).DetachEffect(Effect(800));
    EXPECT_EQ(tower->BuffRecord().m_cooldownPercent, 0);
    Effector(*tower).TryAttachEffect(Effect(800), tower, EEffectSourceType::Init);
    const Ref<TestMonster> monster = world.Monster();
    Effector(*monster).TryAttachEffect(Effect(700), tower, EEffectSourceType::Init);
    // Takes back what is attached without being given a row, for a bonus on a tower as well as for
    // a stun on a monster.
    Effector(*tower).ClearEffect();
    Effector(*monster).ClearEffect();
    EXPECT_EQ(tower->BuffRecord().m_cooldownPercent, 0);
    EXPECT_EQ(Stuns(*monster), 0);
}

TEST_F(UnitEffectorTest, TargetWithoutEffectorGetsNothing) {
    // A plain entity carries no effector. It is treated like a null target: an empty list comes
    // back and no batch number is used up, while the valid target at the end moves the number by
    // one.
    const Ref<UnitEntity> bare = Make<UnitEntity>();
    const int batch = UnitEffector::Batch();
    EXPECT_THAT(Effector(*tower).TryAttachEffectToTarget(bare, Effect(700), EEffectSourceType::TowerHit), IsEmpty());
    EXPECT_THAT(Effector(*tower).TryAttachEffectToTarget(nullptr, Effect(700), EEffectSourceType::TowerHit), IsEmpty());
    EXPECT_EQ(UnitEffector::Batch(), batch);
    Effector(*tower).TryAttachEffectToTarget(world.Monster(), Effect(700), EEffectSourceType::TowerHit);
    EXPECT_EQ(UnitEffector::Batch(), batch + 1);
}

}  // namespace
}  // namespace OrvixLogic::testing_effects
