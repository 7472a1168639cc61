/*
 * Checks how heroes are unlocked by player level, how one of them is chosen for battle, and when
 * that choice may be made again. The fixture writes small hero and level tables, trims the login
 * to four managers and fetches the hero manager in a hook at each login. Tests then drive it
 * through level changes, map changes and server answers, and read the flags on its hero entries,
 * the listener's notes, the requests to the interface and the log. The fixture's manager pointer
 * is good for one login and is renewed by the next.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/saves/game_save_manager.h"
#include "config/records/hero_data.h"
#include "config/rows/hero_rows.h"
#include "progression/heroes/hero_manager.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/ui_requests.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Writes each change down: "hero 3", or "hero -" when the choice was cleared.
class Listener : public Object, public IHeroManagerCallback {
public:
    void OnHeroChanged(const Ref<HeroData>& hero) override {
        heroes.push_back(hero ? fmt::format("hero {}", hero->ID) : "hero -");
    }

    std::vector<std::string> Take() { return std::exchange(heroes, {}); }

    std::vector<std::string> heroes;
};

// Heroes 2, 1, 3 and 4, in that order in the table. Levels 2, 7, 8 and 10 unlock heroes 1, 2, 3 and 4; level 9 unlocks
// hero 3 again, and level 5 a hero that the table lacks.
class HeroTest : public testing::Test {
protected:
    HeroTest() {
        // Hero 2 stands before hero 1 so that table order and id order differ. The id lists in the
        // tests follow the table, which is why 2 comes before 1 in them.
        battle.tables.Set<HeroDataItem>(R"([
            {"id": 2, "hero_skill": "2"}, {"id": 1, "hero_skill": "1"},
            {"id": 3, "hero_skill": "3"}, {"id": 4, "hero_skill": "4"}])");
        // Zero means that the level unlocks nobody. Level 5 reads index 4 and gets 9, an id with
        // no row in the hero table.
        const int unlockedHero[] = {0, 1, 0, 0, 9, 0, 2, 3, 3, 4};  // by level − 1
        std::vector<std::string> levels;
        for (int level = 1; level <= 10; ++level) {
            levels.push_back(
                fmt::format(R"({{"id": {}, "need_exp": 100, "unlock_hero_id": {}}})", level, unlockedHero[level - 1]));
        }
        battle.tables.Set<PlayerLevelDataItem>(fmt::format("[{}]", fmt::join(levels, ",")));
        GameManager::OnBeforeInitManager = [] {
            BattleFixture::KeepOnlyManagers<EntityManager, GameSaveManager, ResourceManager, HeroManager>();
        };
        // Runs again at each login, because a logout ends the manager that the pointer names. The
        // listener must likewise be registered with each new manager.
        GameManager::OnAfterInitManager = [this] {
            heroes = battle.Game().Get<HeroManager>();
            heroes->Regist(listener.get());
        };
    }

    // The level and the hero are set before the login, which reads them to unlock heroes and to
    // restore the choice.
    void LogIn(int level, int battleHeroId) {
        battle.state->level = level;
        battle.state->battleHeroId = battleHeroId;
        battle.Login();
    }

    // Throws on an unknown id, so a mistaken test fails at once and no null entry is passed on.
    UHeroRelativeData& Entry(int id) const {
        for (const Ref<UHeroRelativeData>& entry : heroes->HeroList()) {
            if (static_cast<int>(entry->Hero()->ID) == id) return *entry;
        }
        throw std::out_of_range("no such hero");
    }
    // Takes the flag as a pointer to a member function, so that one loop serves both lists below.
    // The ids come out in the order of the hero list.
    std::vector<int> Heroes(bool (UHeroRelativeData::*flag)() const) const {
        std::vector<int> ids;
        for (const Ref<UHeroRelativeData>& entry : heroes->HeroList()) {
            if (((*entry).*flag)()) ids.push_back(static_cast<int>(entry->Hero()->ID));
        }
        return ids;
    }
    std::vector<int> Unlocked() const { return Heroes(&UHeroRelativeData::IsValid); }
    std::vector<int> Fighting() const { return Heroes(&UHeroRelativeData::IsBattle); }

    // Declared before the battle, so it is capturing when the battle is built and is destroyed
    // after it.
    LogCapture log;
    BattleFixture battle;
    const Ref<UiRequests> ui = UiRequests::Connect();
    const Ref<Listener> listener = Make<Listener>();
    HeroManager* heroes = nullptr;
};

TEST_F(HeroTest, TheListFollowsTheTableAndEachHeroKnowsTheLastLevelThatUnlocksIt) {
    LogIn(1, 0);
    std::vector<int> ids;
    for (const Ref<UHeroRelativeData>& entry : heroes->HeroList())
        ids.push_back(static_cast<int>(entry->Hero()->ID));
    EXPECT_THAT(ids, ElementsAre(2, 1, 3, 4));
    EXPECT_EQ(heroes->GetUnlockHeroLevel(1), 2);
    EXPECT_EQ(heroes->GetUnlockHeroLevel(2), 7);
    EXPECT_EQ(heroes->GetUnlockHeroLevel(3), 9) << "the later row wins";
    EXPECT_EQ(heroes->GetUnlockHeroLevel(4), 10);
    // The two lookups treat an unknown id differently: the unlock level throws, while GetHeroData
    // returns null.
    EXPECT_THROW(heroes->GetUnlockHeroLevel(9), std::out_of_range);
    EXPECT_EQ(log.Count("Player level 5 unlocks hero 9, which the hero table lacks"), 1);
    EXPECT_EQ(heroes->GetHeroData(3), Entry(3).Hero());
    EXPECT_EQ(heroes->GetHeroData(9), nullptr);
}

TEST_F(HeroTest, LevelsUnlockTheHeroesOfTheLevelsAboveTheOldOneAndNeverLockThemAgain) {
    LogIn(1, 0);
    EXPECT_THAT(Unlocked(), IsEmpty());
    ResourceManager& economy = *battle.Game().Get<ResourceManager>();
    // Each level needs 100 experience, so this lifts the role from 1 to 2 through the economy, and
    // the hero manager must hear of it without a direct call.
    economy.AddPlayerExp(100);
    ASSERT_EQ(economy.PlayerLevel(), 2);
    EXPECT_THAT(Unlocked(), ElementsAre(1)) << "the economy's level-up";

    // The login has already logged the missing hero of level 5; clearing the log lets the count
    // below show what the level change adds.
    log.Clear();
    // The old level is left out and the new one counts: 8, 9 and 10 unlock heroes 3, 3 and 4, but
    // 7 does not unlock hero 2.
    heroes->OnPlayerLevelChanged(7, 10, true);
    EXPECT_THAT(Unlocked(), ElementsAre(1, 3, 4)) << "hero 2 is level 7's";
    heroes->OnPlayerLevelChanged(4, 5, true);
    EXPECT_EQ(log.Count("Player level 5 unlocks hero 9"), 1);
    heroes->OnPlayerLevelChanged(10, 1, false);
    EXPECT_THAT(Unlocked(), ElementsAre(1, 3, 4));

    battle.Logout();
    // The new login starts over: levels 1 to 8 give heroes 1, 2 and 3, and hero 4 from the last
    // session is locked again.
    LogIn(8, 0);
    EXPECT_THAT(Unlocked(), ElementsAre(2, 1, 3)) << "the login unlocks levels 1 to the role's";
}

TEST_F(HeroTest, AfterEveryLoginTheChoiceIsMadeAndOnlyARebirthOpensIt) {
    LogIn(8, 3);
    EXPECT_THAT(Fighting(), ElementsAre(3));
    EXPECT_TRUE(heroes->IsSelectedHero());
    EXPECT_THAT(listener->Take(), ElementsAre("hero 3"));

    battle.Logout();
    LogIn(8, 0);
    EXPECT_THAT(Fighting(), IsEmpty());
    EXPECT_THAT(listener->Take(), IsEmpty());
    EXPECT_TRUE(heroes->IsSelectedHero()) << "also without a hero";
    EXPECT_FALSE(heroes->TrySetBattleHero(Entry(1)));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(108001)"));

    // Entering the world boss is a map change too, but it leaves the choice made.
    heroes->OnMapChanging(EMapChangedType::InWorldBoss, {});
    EXPECT_TRUE(heroes->IsSelectedHero());
    for (const EMapChangedType rebirth : {EMapChangedType::Reborn, EMapChangedType::SeasonReborn}) {
        // SetBattleHero does not ask whether the choice is open. It gives each round a hero to
        // lose, so that the rebirth has something to clear and announce.
        heroes->SetBattleHero(Entry(2));
        listener->Take();
        heroes->OnMapChanging(rebirth, {});
        EXPECT_THAT(listener->Take(), ElementsAre("hero -"));
        EXPECT_THAT(Fighting(), IsEmpty());
        EXPECT_FALSE(heroes->IsSelectedHero());
    }
    EXPECT_TRUE(heroes->TrySetBattleHero(Entry(1)));
    EXPECT_FALSE(heroes->TrySetBattleHero(Entry(4)));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(108002)")) << "hero 4 is locked";
}

TEST_F(HeroTest, TheServersAnswerChangesTheHeroAndAnErrorChangesNothing) {
    LogIn(10, 0);
    heroes->OnMapChanging(EMapChangedType::Reborn, {});
    listener->Take();

    // Goes through the server's message route, whereas the calls below go straight to the manager;
    // just the direct ones may change anything here.
    battle.Deliver("respChangeHero", {std::uint32_t(0), 3});
    EXPECT_THAT(Fighting(), IsEmpty()) << "the module listens for the answer and hands it on; the manager does not";
    EXPECT_THAT(listener->Take(), IsEmpty());
    EXPECT_THAT(ui->Take(), IsEmpty());

    heroes->respChangeHero(5, 3);
    EXPECT_EQ(log.Count("切换英雄回调: 5"), 1);
    EXPECT_THAT(Fighting(), IsEmpty());
    EXPECT_FALSE(heroes->IsSelectedHero());

    heroes->respChangeHero(0, 3);
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(108003)"));
    EXPECT_THAT(Fighting(), ElementsAre(3));
    EXPECT_THAT(listener->Take(), ElementsAre("hero 3"));
    EXPECT_TRUE(heroes->IsSelectedHero());

    // Success with an id that no hero has still removes hero 3 and reopens the choice, with
    // neither a tip nor a note.
    heroes->respChangeHero(0, 77);
    EXPECT_THAT(Fighting(), IsEmpty());
    EXPECT_FALSE(heroes->IsSelectedHero());
    EXPECT_THAT(listener->Take(), IsEmpty()) << "an unknown hero clears the choice without a word";
    EXPECT_THAT(ui->Take(), IsEmpty());
}

/// The listener reads the state that it is told of.
class Reader : public Object, public IHeroManagerCallback {
public:
    explicit Reader(const HeroManager& heroes) : m_heroes(heroes) {}
    void OnHeroChanged([[maybe_unused]] const Ref<HeroData>& hero) override {
        // Asks the manager during the callback, so it records whether the flag was updated before
        // or after the listeners were told.
        chosen.push_back(m_heroes.IsSelectedHero());
    }

    std::vector<bool> chosen;

private:
    const HeroManager& m_heroes;
};

TEST_F(HeroTest, ListenersReadTheChoiceAsTheChangeLeftIt) {
    LogIn(10, 0);
    const auto reader = Make<Reader>(*heroes);
    heroes->Regist(reader.get());
    heroes->OnMapChanging(EMapChangedType::Reborn, {});
    heroes->SetBattleHero(Entry(1));
    // The rebirth clears the choice and so reads false, and setting hero 1 reads true. Were the
    // callback sent before the flag changed, the two values would be the other way round.
    EXPECT_THAT(reader->chosen, ElementsAre(false, true));
    // The manager was given a plain pointer, and this reader dies with the test body while the
    // manager lives on, so it must leave first.
    heroes->Deregist(reader.get());
}

}  // namespace
}  // namespace OrvixLogic
