#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "framework/timers/timer_manager.h"
#include "support/battle_fixture.h"

namespace OrvixLogic {
namespace {

class TimerOwner : public Object {};

/// A view's delayed give-back on the battle's clock, pending at a logout, as the random player's long runs met it: the
/// clock stands still until the next login, so it would hold its record till then and run in that battle.
TEST(EnduranceLogoutTest, TimersLeftOnTheBattleClockEndWithTheLogin) {
    BattleFixture battle;
    battle.Login();
    int runs = 0;
    Weak<Object> owner;
    {
        const auto record = Make<TimerOwner>();
        owner = record;
        InnerTimerHelper::AddTimer(
            GameTimerManager::Instance(), 1000, [&runs](int) { ++runs; }, record.get());
    }
    battle.Frames(30, 1.0f / 60);
    battle.Logout();
    EXPECT_TRUE(owner.expired());
    EXPECT_EQ(GameTimerManager::Instance().GetInnerTimer().TimerCount(), 0);

    battle.Login();
    battle.Frames(120, 1.0f / 60);
    EXPECT_EQ(runs, 0) << "not in the next battle";
}

}  // namespace
}  // namespace OrvixLogic
