/*
 * Drives the buff controllers of towers and monsters through a small simulated world and checks
 * what attaching, ticking, replacing and clearing buffs does. The fixture fills the buff and
 * effect tables with rows made for these tests and registers a journal on one tower, so that a
 * test can compare the order of the notices as well as the resulting stats. Attaching and
 * detaching take effect at once, while expiry and intervals need steps of the world. A buff id is
 * its group times 100 plus its priority, and lookups go by the group, so asking for 13001 also
 * finds 13005.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/constants/common_dic_config.h"
#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "config/rows/effect_rows.h"
#include "effects/effect_world.h"

namespace OrvixLogic::testing_effects {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Four steps make one second, the interval of the repeating buffs in the table.
constexpr float STEP = 0.25f;  // Exact in binary, so that times reach 0 exactly.

// The enum value is used as the index, so the names must stand in the order of the enumerators 0
// to 3; a value beyond them would read past the array.
std::string Name(EBuffDetachType type) {
    constexpr const char* NAMES[] = {"Expired", "HighPriorityReplaced", "SamePriorityReplaced", "Manual"};
    return NAMES[static_cast<int>(type)];
}

// Puts the table's id together again from the record's two halves: group 130 with priority 5 gives
// 13005. The journal needs both, to tell instances of one group apart.
int FullId(const UBuffDataStore& data) {
    return data.m_buffData->m_iId * 100 + data.m_buffData->m_iPriority;
}

/// Writes down what it hears, and runs `onTrigger` on every trigger.
class BuffJournal : public Object, public IUnitBuffCallback {
public:
    void OnBuffAttached(const Ref<UnitEntity>& /*source*/, UBuffDataStore& data, UnitEntity& /*target*/) override {
        calls.push_back(fmt::format("attached {}", FullId(data)));
    }
    void OnBuffRefresh(const Ref<UnitEntity>& /*source*/, UBuffDataStore& data, UnitEntity& /*target*/) override {
        calls.push_back(fmt::format("refresh {}", FullId(data)));
    }
    void OnBuffTrigger(const Ref<UnitEntity>& /*source*/, UBuffDataStore& data, UnitEntity& /*target*/) override {
        // Written before the callback runs, so that whatever the callback attaches or detaches
        // stands after the trigger that caused it.
        calls.push_back(fmt::format("trigger {}", FullId(data)));
        if (onTrigger) onTrigger(data);
    }
    void OnBuffDetached(UBuffDataStore& data, UnitEntity& /*target*/, EBuffDetachType type) override {
        calls.push_back(fmt::format("detached {} {}", FullId(data), Name(type)));
    }

    std::vector<std::string> calls;
    // Empty unless a test sets it, to change buffs from inside a trigger.
    std::function<void(UBuffDataStore& data)> onTrigger;
};

/// Notes the tower's cooldown bonus at the hook's calls, to show whether the buff's effect was applied yet.
class CooldownHook : public Object, public IBuffEffectCallback {
public:
    // The owner must be a TestTower, as the result of the cast is used unchecked. One decimal is
    // enough to tell 0.0 from the 0.1 that effect 900 adds.
    void OnAttach(UnitEntity& self, UBuffDataStore& /*data*/) override {
        seen.push_back(fmt::format("attach {:.1f}", As<TestTower>(&self)->BuffRecord().m_cooldownPercent));
    }
    void OnDetach(UnitEntity& self, UBuffDataStore& /*data*/) override {
        seen.push_back(fmt::format("detach {:.1f}", As<TestTower>(&self)->BuffRecord().m_cooldownPercent));
    }
    std::vector<std::string> seen;
};

// Gives a test one tower with a journal on it. Notices of other units go unheard until the test
// registers a further journal on them.
class BuffControllerTest : public testing::Test {
protected:
    BuffControllerTest() {
        // Group 130 refreshes; 131 keeps the old; 132 replaces it. 140 repeats every second as each status.
        world.battle.tables.Set<BuffDataItem>(R"([
            {"id": 13001, "buff_type": 1, "cover": 0, "effect": 900},
            {"id": 13005, "buff_type": 1, "cover": 0, "effect": 900},
            {"id": 13101, "buff_type": 1, "cover": 1, "effect": 900},
            {"id": 13201, "buff_type": 1, "cover": 2, "effect": 900},
            {"id": 14001, "buff_type": 1, "tick_time": 1000, "buff_status": 0, "effect": 900},
            {"id": 14101, "buff_type": 1, "tick_time": 1000, "buff_status": 1, "effect": 900},
            {"id": 14201, "buff_type": 1, "tick_time": 1000, "buff_status": 2, "effect": 907},
            {"id": 15001, "buff_type": 2, "effect": 901},
            {"id": 15005, "buff_type": 2, "effect": 901},
            {"id": 15101, "buff_type": 2, "effect": 902},
            {"id": 15201, "buff_type": 2, "effect": 903, "buff_param1": 1},
            {"id": 15301, "buff_type": 2, "effect": 903, "buff_param1": 2},
            {"id": 15401, "buff_type": 1, "effect": 904},
            {"id": 15501, "buff_type": 2, "effect": 905},
            {"id": 15601, "buff_type": 0, "effect": 906},
            {"id": 16001, "buff_type": 1},
            {"id": 16101, "buff_type": 1, "buff_param2": 1}
        ])");
        // The stats count in ten-thousandths: 1000 in effect 900 adds 0.1 to the cooldown bonus.
        // Effect 907 goes to the crit chance instead, so that its work can be told from that of
        // 900.
        world.battle.tables.Set<EffectDataItem>(R"([
            {"id": 900, "effect_type": 13, "effect_params1": 1000},
            {"id": 901, "effect_type": 10, "effect_params1": -3000},
            {"id": 902, "effect_type": 12},
            {"id": 903, "effect_type": 5},
            {"id": 904, "effect_type": 21, "effect_params1": 1},
            {"id": 905, "effect_type": 25, "effect_params1": 2000},
            {"id": 906, "effect_type": 21, "effect_params1": 0},
            {"id": 907, "effect_type": 14, "effect_params1": 1000}
        ])");
        // The instance is shared by the tests, so the map is set anew for each. The 0.5 is what
        // halves debuffs on a Strong monster, 4 seconds to 2.
        CommonDicConfig::Instance().m_monsterDebuffIncomeCoefMap = {{0, 1.0f}, {1, 1.0f}, {2, 0.5f}, {3, 1.0f}};
        Buffs(*tower).Regist(journal.get());
    }

    static Ref<BuffData> Buff(int id) { return IndexerStatic::GetBuff(id); }
    static UnitBuffController& Buffs(UnitEntity& unit) { return EffectWorld::Buffs(unit); }
    float Cooldown() { return tower->BuffRecord().m_cooldownPercent; }
    // The game speed is passed beside the length of the step and not multiplied into it, because
    // some buffs follow it and others do not.
    void Steps(int count, float gameSpeed = 1) {
        for (int i = 0; i < count; ++i)
            world.Step(STEP, gameSpeed);
    }

    // Must stay above the tower, whose initializer asks the world for it.
    EffectWorld world;
    const Ref<TestTower> tower = world.Tower();
    const Ref<BuffJournal> journal = Make<BuffJournal>();
};

TEST_F(BuffControllerTest, PriorityAndCoverDecideWhatANewBuffOfTheGroupDoes) {
    struct Case {
        int held;
        int attached;
        std::vector<std::string> heard;
        int kept;  // The group's instance afterwards.
        float remain;
    };
    // The held buff is given 5 seconds and the new one 9, so the remaining time tells which of
    // them counted. A higher priority replaces and a lower one is ignored. At equal priority the
    // cover value decides: 0 refreshes to 9 without another trigger, 1 keeps the old 5, and 2
    // replaces the instance.
    const Case cases[] = {
        {13001, 13005, {"detached 13001 HighPriorityReplaced", "attached 13005", "trigger 13005"}, 13005, 9},
        {13005, 13001, {}, 13005, 5},
        {13001, 13001, {"refresh 13001"}, 13001, 9},
        {13101, 13101, {}, 13101, 5},
        {13201, 13201, {"detached 13201 SamePriorityReplaced", "attached 13201", "trigger 13201"}, 13201, 9},
    };
    for (const Case& c : cases) {
        // A new tower for each case, since a group still held from the case before would change
        // the outcome.
        const Ref<TestTower> unit = world.Tower();
        const Ref<BuffJournal> heard = Make<BuffJournal>();
        Buffs(*unit).Regist(heard.get());
        Buffs(*unit).AttachBuff(Buff(c.held), unit, 5);
        heard->calls.clear();

        Buffs(*unit).AttachBuff(Buff(c.attached), unit, 9);
        EXPECT_EQ(heard->calls, c.heard) << c.held << " then " << c.attached;
        const Ref<UBuffDataStore> data = Buffs(*unit).GetBuff(Buff(c.held));
        ASSERT_TRUE(data);
        EXPECT_EQ(FullId(*data), c.kept);
        EXPECT_EQ(data->m_fRemainTime, c.remain);
        EXPECT_EQ(Buffs(*unit).BuffList().size(), 1u);
        // Whatever happened, the cooldown effect is applied once.
        EXPECT_FLOAT_EQ(unit->BuffRecord().m_cooldownPercent, 0.1f) << c.held << " then " << c.attached;
    }
}

// One second has passed when the buff comes again from another tower. The refresh keeps the
// applied effect but swaps source, hook and times, so the new 3 seconds replace the 4 that were
// left although they are shorter. Neither hook hears the refresh, and the detach goes to the
// second one.
TEST_F(BuffControllerTest, RefreshTakesTheNewSourceHookAndDurationWithoutApplyingAgain) {
    const Ref<CooldownHook> first = Make<CooldownHook>();
    const Ref<CooldownHook> second = Make<CooldownHook>();
    const Ref<TestTower> other = world.Tower();
    Buffs(*tower).AttachBuff(Buff(13001), tower, 5, true, first);
    Steps(4);
    Buffs(*tower).AttachBuff(Buff(13001), other, 3, true, second);
    const Ref<UBuffDataStore> data = Buffs(*tower).GetBuff(Buff(13005));
    EXPECT_EQ(data->m_source, other);
    EXPECT_EQ(data->m_callback, second);
    EXPECT_EQ(data->m_fRemainTime, 3);
    EXPECT_EQ(data->m_fDurationTime, 3);
    EXPECT_FLOAT_EQ(Cooldown(), 0.1f);
    EXPECT_THAT(first->seen, ElementsAre("attach 0.0")) << "the hook runs before the effect";

    Buffs(*tower).DetachBuff(Buff(13001));
    EXPECT_THAT(second->seen, ElementsAre("detach 0.1")) << "and before the effect is removed";
    EXPECT_EQ(Cooldown(), 0);
    EXPECT_FALSE(Buffs(*tower).HasBuff(Buff(13005)));
    Buffs(*tower).DetachBuff(Buff(13001));
    EXPECT_EQ(journal->calls.back(), "detached 13001 Manual") << "a free group tells nobody";
}

// The first step uses up the 0.01 seconds but leaves the buff and its mask bit in place; the
// second finds the time run out and removes both. A buff therefore acts for one tick beyond its
// duration.
TEST_F(BuffControllerTest, ExpiresOnTheTickAfterItsTimeRanOut) {
    const Ref<TestMonster> monster = world.Monster();
    Buffs(*monster).AttachBuff(Buff(15101), monster, 0.01f);  // No-heal.
    world.Step(1.0f / 30);
    EXPECT_EQ(Buffs(*monster).BuffList().size(), 1u);
    EXPECT_EQ(Buffs(*monster).CurrentDebuffMask(), 0x10);
    world.Step(1.0f / 30);
    EXPECT_THAT(Buffs(*monster).BuffList(), IsEmpty());
    EXPECT_EQ(Buffs(*monster).CurrentDebuffMask(), 0);
    EXPECT_TRUE(EffectWorld::Health(*monster).CanHeal());
}

// At speed 2 a step takes 0.25 from 16001 but 0.5 from 16101 and 15001. So 16101 is at 0 after one
// step and gone after two, while 16001, starting from 0.5, and 15001, starting from 1, reach 0 at
// the second step and go at the third.
TEST_F(BuffControllerTest, BuffsAtNormalSpeedLastTwiceAsManyStepsAsDebuffsAtSpeedTwo) {
    const Ref<TestMonster> monster = world.Monster();
    Buffs(*tower).AttachBuff(Buff(16001), tower, 0.5f);   // Normal speed.
    Buffs(*tower).AttachBuff(Buff(16101), tower, 0.5f);   // Runs with the game speed.
    Buffs(*monster).AttachBuff(Buff(15001), monster, 1);  // A debuff: runs with the game speed.
    Steps(1, 2);
    EXPECT_EQ(Buffs(*tower).GetBuff(Buff(16001))->m_fRemainTime, 0.25f);
    EXPECT_EQ(Buffs(*tower).GetBuff(Buff(16101))->m_fRemainTime, 0);
    EXPECT_EQ(Buffs(*monster).GetBuff(Buff(15001))->m_fRemainTime, 0.5f);
    Steps(1, 2);
    EXPECT_TRUE(Buffs(*tower).HasBuff(Buff(16001)));
    EXPECT_FALSE(Buffs(*tower).HasBuff(Buff(16101)));
    Steps(1, 2);
    EXPECT_FALSE(Buffs(*tower).HasBuff(Buff(16001)));
    EXPECT_FALSE(Buffs(*monster).HasBuff(Buff(15001)));
}

// Zero means without end and not an end at the next tick: after 400 steps, 100 seconds, the
// remaining time is still 0 and has not turned negative.
TEST_F(BuffControllerTest, DurationZeroNeverExpires) {
    Buffs(*tower).AttachBuff(Buff(16001), tower, 0);
    Steps(400);
    EXPECT_TRUE(Buffs(*tower).HasBuff(Buff(16001)));
    EXPECT_EQ(Buffs(*tower).GetBuff(Buff(16001))->m_fRemainTime, 0);
}

TEST_F(BuffControllerTest, IntervalRepeatsTheEffectAndStacksIt) {
    const Ref<TestTower> later = world.Tower();
    Buffs(*tower).AttachBuff(Buff(14001), tower, 10);
    // The false puts off the first application to the first interval, so this tower stays one
    // application behind: 0.1 after a second, where the other has 0.2.
    Buffs(*later).AttachBuff(Buff(14001), later, 10, false);
    EXPECT_FLOAT_EQ(Cooldown(), 0.1f);
    EXPECT_EQ(later->BuffRecord().m_cooldownPercent, 0);
    Steps(4);
    EXPECT_FLOAT_EQ(Cooldown(), 0.2f);
    EXPECT_FLOAT_EQ(later->BuffRecord().m_cooldownPercent, 0.1f);
    Steps(4);
    EXPECT_FLOAT_EQ(Cooldown(), 0.3f);
    Buffs(*tower).DetachBuff(Buff(14001));
    EXPECT_FLOAT_EQ(Cooldown(), 0) << "one detach takes back every application";
}

// The mask is worked out from the buffs held, applied or not. With no application at the attach
// and no interval to bring one later, the no-heal effect does not start, so the bit is set while
// healing still works.
TEST_F(BuffControllerTest, UnattachedBuffWithoutIntervalShowsInTheMaskOnly) {
    const Ref<TestMonster> monster = world.Monster();
    Buffs(*monster).AttachBuff(Buff(15101), monster, 5, false);
    Steps(2);
    EXPECT_EQ(Buffs(*monster).CurrentDebuffMask(), 0x10);
    EXPECT_TRUE(EffectWorld::Health(*monster).CanHeal());
}

TEST_F(BuffControllerTest, MaskBitsFollowTheEffectsOfTheBuffs) {
    struct Case {
        int buff;
        int mask;
    };
    // 15201 and 15301 share effect 903, and their buff_param1 chooses between 0x04 and 0x40. 15401
    // and 15601 share effect type 21, where an effect_params1 of 1 sets 0x08 and 0 sets nothing.
    const Case cases[] = {{15001, 0x02}, {15101, 0x10}, {15201, 0x04}, {15301, 0x40},
                          {15401, 0x08}, {15501, 0x20}, {15601, 0x00}, {16001, 0x00}};
    const Ref<TestMonster> all = world.Monster();
    int every = 0;
    for (const Case& c : cases) {
        const Ref<TestMonster> monster = world.Monster();
        Buffs(*monster).AttachBuff(Buff(c.buff), monster, 5);
        // The groups differ, so the buffs pile up on this monster and its mask ends as the bits of
        // the rows joined, 0x7E. Their 5 seconds have to outlast the eight steps of the loop.
        Buffs(*all).AttachBuff(Buff(c.buff), all, 5);
        every |= c.mask;
        world.Step();
        EXPECT_EQ(Buffs(*monster).CurrentDebuffMask(), c.mask) << c.buff;
    }
    EXPECT_EQ(Buffs(*all).CurrentDebuffMask(), every);
}

TEST_F(BuffControllerTest, SlowFromAnotherSourceOfTheTableShowsInTheMask) {
    const Ref<TestMonster> monster = world.Monster();
    monster->BuffRecord().m_moveSpeedPercent = -0.5f;
    world.Step();
    EXPECT_EQ(Buffs(*monster).CurrentDebuffMask(), 0) << "the buffs' own record counts through the buffs only";
    // Here a slow of 0.1 is enough to set the bit with no buff held, while the larger 0.5 in the
    // buffs' own record was not.
    monster->table->Get(static_cast<EMonsterAdditiveSourceType>(1))->m_moveSpeedPercent = -0.1f;
    world.Step();
    EXPECT_EQ(Buffs(*monster).CurrentDebuffMask(), 0x02);
}

// Both buffs are reported as detached and lose their effect, but the resident one stays in the
// list with m_bIsAttached false, so that its interval can attach it again. Clearing with true
// removes it as well. Two of its 10 seconds are used here, so it does not expire on the way.
TEST_F(BuffControllerTest, ClearsRemoveOneOffBuffsAndKeepResidentsDetached) {
    Buffs(*tower).AttachBuff(Buff(14001), tower, 10);  // One-off.
    Buffs(*tower).AttachBuff(Buff(14101), tower, 10);  // Resident, applied once.
    EXPECT_FLOAT_EQ(Cooldown(), 0.2f);
    journal->calls.clear();
    Buffs(*tower).ClearAllBuff(false);
    EXPECT_THAT(journal->calls, ElementsAre("detached 14001 Manual", "detached 14101 Manual"));
    EXPECT_EQ(Cooldown(), 0);
    ASSERT_EQ(Buffs(*tower).BuffList().size(), 1u);
    EXPECT_FALSE(Buffs(*tower).BuffList()[0]->m_bIsAttached);

    Steps(4);
    EXPECT_FLOAT_EQ(Cooldown(), 0.1f) << "the resident buff attaches again at its interval";
    Steps(4);
    EXPECT_FLOAT_EQ(Cooldown(), 0.1f) << "and only once while attached";
    Buffs(*tower).ClearAllBuff(true);
    EXPECT_THAT(Buffs(*tower).BuffList(), IsEmpty());
}

// All is a type of its own here and not a wildcard: clearing it takes 15601, whose buff_type is 0,
// and leaves the other two.
TEST_F(BuffControllerTest, ClearByTypeMatchesTheTypeExactly) {
    const Ref<TestMonster> monster = world.Monster();
    Buffs(*monster).AttachBuff(Buff(15001), monster, 5);  // Debuff.
    Buffs(*monster).AttachBuff(Buff(15401), monster, 5);  // Buff.
    Buffs(*monster).AttachBuff(Buff(15601), monster, 5);  // All.
    Buffs(*monster).ClearBuffByType(EBuffType::All, false);
    EXPECT_EQ(Buffs(*monster).BuffList().size(), 2u);
    Buffs(*monster).ClearBuffByType(EBuffType::Debuff, false);
    ASSERT_EQ(Buffs(*monster).BuffList().size(), 1u);
    EXPECT_EQ(FullId(*Buffs(*monster).BuffList()[0]), 15401);
    EXPECT_EQ(monster->BuffRecord().m_moveSpeedPercent, 0);
}

// The type halves the debuffs, 4 to 2. For the no-heal debuff the manager's 0.2 comes on top: 4 ×
// 0.5 × 1.2 = 2.4.
TEST_F(BuffControllerTest, MonsterDurationsFollowItsTypeAndTheRelics) {
    world.manager->noHealCoef = 0.2f;
    const Ref<TestMonster> strong = world.Monster({}, EMonsterType::Strong);
    Buffs(*strong).AttachBuff(Buff(15001), strong, 4);
    Buffs(*strong).AttachBuff(Buff(15101), strong, 4);
    Buffs(*strong).AttachBuff(Buff(15401), strong, 4);  // Not a debuff: the type does not count.
    EXPECT_FLOAT_EQ(Buffs(*strong).GetBuff(Buff(15001))->m_fDurationTime, 2);
    EXPECT_FLOAT_EQ(Buffs(*strong).GetBuff(Buff(15101))->m_fDurationTime, 4 * 0.5f * 1.2f);
    EXPECT_FLOAT_EQ(Buffs(*strong).GetBuff(Buff(15401))->m_fDurationTime, 4);
}

// The 4 seconds must pass through the type's 0.5 a single time even when 15005 takes the place of
// 15001; a duration of 1 would show a second scaling.
TEST_F(BuffControllerTest, ReplacementOnAMonsterIsScaledOnce) {
    const Ref<TestMonster> strong = world.Monster({}, EMonsterType::Strong);
    Buffs(*strong).AttachBuff(Buff(15001), strong, 4);
    Buffs(*strong).AttachBuff(Buff(15005), strong, 4);
    const Ref<UBuffDataStore> data = Buffs(*strong).GetBuff(Buff(15001));
    EXPECT_EQ(FullId(*data), 15005);
    EXPECT_FLOAT_EQ(data->m_fDurationTime, 2);
}

// 14001 was attached first and is ticked first, so at the fourth step it swaps 16001 for a new
// instance before the tick gets to the old one, whose time has run out. The tick has to go by the
// instance: going by the group, it would expire the newcomer.
TEST_F(BuffControllerTest, InstanceRemovedEarlierInTheTickLeavesItsGroupsNewerOneAlone) {
    Buffs(*tower).AttachBuff(Buff(14001), tower, 10, false);  // Triggers at the first second.
    Buffs(*tower).AttachBuff(Buff(16001), tower, 0.75f);      // Has run out by the fourth step.
    Steps(3);
    journal->onTrigger = [this](UBuffDataStore& data) {
        // Attaching 16001 below triggers this callback again from within; without the check it
        // would call itself without end.
        if (data.m_buffData->m_iId != 140) return;
        Buffs(*tower).DetachBuff(Buff(16001));
        Buffs(*tower).AttachBuff(Buff(16001), tower, 7);
    };
    journal->calls.clear();
    Steps(2);
    EXPECT_THAT(journal->calls,
                ElementsAre("trigger 14001", "detached 16001 Manual", "attached 16001", "trigger 16001"));
    const Ref<UBuffDataStore> newer = Buffs(*tower).GetBuff(Buff(16001));
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->m_fRemainTime, 7 - STEP) << "ticked once, in the second step only";
}

// Both intervals run out at the fourth step, and the trigger of 14001 removes 14201 before its
// turn. A crit chance above 0 would mean that the tick went on to apply a buff already removed.
TEST_F(BuffControllerTest, InstanceRemovedEarlierInTheTickDoesNotRepeat) {
    Buffs(*tower).AttachBuff(Buff(14001), tower, 10, false);
    Buffs(*tower).AttachBuff(Buff(14201), tower, 10, false);  // Its interval runs out in the same step.
    Steps(3);
    journal->onTrigger = [this](UBuffDataStore& data) {
        if (data.m_buffData->m_iId == 140) Buffs(*tower).DetachBuff(Buff(14201));
    };
    Steps(1);
    EXPECT_FLOAT_EQ(Cooldown(), 0.1f);
    EXPECT_EQ(tower->BuffRecord().m_critChance, 0) << "the removed buff applied nothing";
    EXPECT_FALSE(Buffs(*tower).HasBuff(Buff(14201)));
}

TEST_F(BuffControllerTest, DeadMonsterStillTakesBuffsAndADestroyedUnitLetsThemGo) {
    const Ref<TestMonster> monster = world.Monster();
    EffectWorld::Health(*monster).alive = false;
    Buffs(*monster).AttachBuff(Buff(15101), monster, 5);
    EXPECT_EQ(EffectWorld::Health(*monster).noHealCount, 1);
    const Ref<BuffJournal> heard = Make<BuffJournal>();
    // Registered after the attach, so that the journal holds the detach alone.
    Buffs(*monster).Regist(heard.get());
    // Destroying the unit detaches its buffs in the ordinary way: the listener hears it and the
    // no-heal count goes back from 1 to 0. The reference held here keeps the monster readable
    // afterwards.
    monster->Destroy();
    EXPECT_THAT(heard->calls, ElementsAre("detached 15101 Manual"));
    EXPECT_EQ(EffectWorld::Health(*monster).noHealCount, 0);
    EXPECT_THAT(Buffs(*monster).BuffList(), IsEmpty());
}

TEST_F(BuffControllerTest, UnknownBuffIsIgnored) {
    Buffs(*tower).AttachBuff(Buff(99999), tower, 5);
    EXPECT_THAT(Buffs(*tower).BuffList(), IsEmpty());
    EXPECT_FALSE(Buffs(*tower).HasBuff(nullptr));
    // No expectation follows; that the call returns is what is checked.
    Buffs(*tower).DetachBuff(nullptr);
}

}  // namespace
}  // namespace OrvixLogic::testing_effects
