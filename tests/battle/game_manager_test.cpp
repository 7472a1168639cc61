/*
 * Checks how GameManager builds, ticks and ends its managers, with journaling and counting
 * managers in place of real ones. A test sets the hook OnBeforeInitManager, directly or through
 * one of the Join helpers, and the login runs it to fill the manager list before it registers the
 * types and calls the phases. Frames from BattleFixture then drive the fixed steps, the frame
 * updates and the timers, and a logout tears everything down. Hooks therefore have to be set
 * before the login they are meant for.
 */
#include <cmath>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/entity_manager.h"
#include "battle/game_manager.h"
#include "battle/test_managers.h"
#include "framework/timers/timer_manager.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::Each;
using testing::ElementsAre;

constexpr float STEP = 1.0f / 30;

GameManager& Game() {
    return GameManager::Instance();
}

/// Has the login's hook first note how many managers the login made, before it runs the hook that is set now.
void CountMade(int& made) {
    // The capture copies the present hook before the new one takes its place. This has to come
    // after the Join call, which would otherwise overwrite it, and `made` must outlive the login.
    GameManager::OnBeforeInitManager = [&made, hook = GameManager::OnBeforeInitManager] {
        made = Game().ManagerCount();
        if (hook) hook();
    };
}

/// Adds the managers at every login in place of those that the login made, but for the entity manager: for the
/// game manager's own rules, with a stand-in for the map manager's events.
void JoinAloneEveryLogin(std::vector<std::function<Ref<IManager>()>> makers) {
    // The makers run at every login, so one that calls Make gives each login its own manager. A
    // maker that returns a captured manager brings the same one back.
    GameManager::OnBeforeInitManager = [makers = std::move(makers)] {
        BattleFixture::KeepOnlyManagers<EntityManager>();
        for (const auto& make : makers)
            Game().AddManager(make());
    };
}

TEST(GameManagerTest, PhasesRunOverEveryManagerInListOrder) {
    const auto journal = std::make_shared<Journal>();
    const auto a = Make<JournalManager>("A", journal);
    const auto b = Make<JournalManagerB>("B", journal);
    const auto c = Make<JournalManagerC>("C", journal);
    bool cRegisteredBeforeBWoke = false;
    // C stands after B in the list, so finding it while B wakes shows that the types are
    // registered before the first Awake.
    b->onCall = [&](const std::string& call) {
        if (call == "Awake") cRegisteredBeforeBWoke = Game().Get<JournalManagerC>() == c.get();
    };
    JoinEveryLogin(a, b, c);
    int made = 0;
    CountMade(made);
    GameManager::OnLoginEnd.Add([journal] { journal->push_back("OnLoginEnd"); });

    BattleFixture battle;
    battle.Login();
    EXPECT_TRUE(cRegisteredBeforeBWoke);
    EXPECT_EQ(Game().ManagerCount(), made + 3);
    EXPECT_NE(Game().Get<EntityManager>(), nullptr);
    EXPECT_EQ(Game().Get<JournalManager>(), a.get());
    EXPECT_EQ(Game().Get(TypeId::Of<JournalManagerB>()), b.get());
    EXPECT_EQ(Game().Get<Journaling<IManager>>(), nullptr) << "a base is no key";
    EXPECT_EQ(Game().Get<IManager>(), nullptr);
    EXPECT_LT(GameManager::LOGIC_MANAGER_INDEX, GameManager::ENTITY_MANAGER_INDEX) << "the entity manager is one";
    EXPECT_LE(GameManager::ENTITY_MANAGER_INDEX, GameManager::VIEW_MANAGER_INDEX);
    EXPECT_EQ(GameManager::VIEW_MANAGER_INDEX, made) << "the hook's managers do not count";
    battle.Logout();

    // Each phase goes through the whole list before the next one starts. The speed is told between
    // Start and the sync phase, and OnLoginEnd comes after the last manager's own LoginEnd.
    EXPECT_THAT(*journal, ElementsAre("A.Awake", "B.Awake", "C.Awake", "A.Start", "B.Start", "C.Start", "A.Speed 1",
                                      "B.Speed 1", "C.Speed 1", "A.Sycn", "B.Sycn", "C.Sycn", "A.Apply", "B.Apply",
                                      "C.Apply", "A.LoginEnd", "B.LoginEnd", "C.LoginEnd", "OnLoginEnd", "A.Logout",
                                      "B.Logout", "C.Logout", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy"));
    EXPECT_EQ(Game().Get<EntityManager>(), nullptr);
    EXPECT_EQ(Game().ManagerCount(), 0);
    // The logout also drops the subscribers of the event, so they have to be added again for
    // another login.
    EXPECT_TRUE(GameManager::OnLoginEnd.Empty());
}

TEST(GameManagerTest, SecondLoginKeepsTheManagersAndSubscribesOnce) {
    const auto journal = std::make_shared<Journal>();
    JoinAloneEveryLogin({[journal]() -> Ref<IManager> { return Make<FakeMapManager>("Map", journal); }});
    LogCapture log;
    BattleFixture battle;
    battle.Login();
    // The id is compared and not the pointer, because a new manager may get the address of a freed
    // one.
    const ObjectId firstEntities = Game().Get<EntityManager>()->InstanceId();
    const Ref<FakeMapManager> map = Share(Game().Get<FakeMapManager>());  // Read after the logout.
    // A login without a logout before it keeps the managers: they sync again but do not wake
    // again, and the map's event keeps its one subscriber.
    battle.Login();

    EXPECT_EQ(Game().Get<EntityManager>()->InstanceId(), firstEntities);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Map.Awake"), 1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Map.Sycn"), 2);
    EXPECT_EQ(map->changing.Count(), 1u);
    // Two registrations would log the speed-up twice for this one message.
    battle.Deliver("ntfRebornSpeed", {20000, battle.ServerSeconds() + 60});
    EXPECT_EQ(log.Count("加速回调"), 1);

    battle.Logout();
    EXPECT_EQ(map->changing.Count(), 0u);
    battle.Deliver("ntfRebornSpeed", {20000, battle.ServerSeconds() + 60});
    EXPECT_EQ(log.Count("加速回调"), 1) << "the logout ends the registration";
    EXPECT_EQ(Game().GameSpeed(), 1);

    battle.Login();
    EXPECT_NE(Game().Get<EntityManager>()->InstanceId(), firstEntities);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Map.Awake"), 2);
}

TEST(GameManagerTest, FixedStepsFollowTheAccumulatedFrameTime) {
    struct Case {
        std::vector<float> deltas;
        std::vector<int> steps;  ///< After each frame.
    };
    const float sixtieth = 1.0f / 60;
    const float sixtyFourth = 1.0f / 64;
    // Each frame adds its time, and whole steps are taken out of the sum. In floats 0.1 is a
    // little less than three steps of 1/30, so the first such frame gives 2, and what is left
    // makes 3 of the next. Two frames of a sixtieth make one step, and a frame of 0 makes none.
    const Case cases[] = {
        {{0.25f, 0.25f}, {7, 15}},  // The remainder of the first frame makes the eighth step of the second.
        {{0.1f, 0.1f, 0.1f}, {2, 5, 8}},
        {{sixtieth, sixtieth, sixtieth, sixtieth}, {0, 1, 1, 2}},
        {{sixtyFourth, sixtyFourth, sixtyFourth, sixtyFourth, sixtyFourth}, {0, 0, 1, 1, 2}},
        {{STEP, STEP, 0}, {1, 2, 2}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.deltas));
        const auto steps = Make<StepManager>();
        JoinEveryLogin(steps);
        BattleFixture battle;
        battle.Login();
        // The speed is handed to the managers as a number of its own. It changes neither the count
        // of the steps nor their length, as the checks below show.
        Game().SetGameSpeed(3);
        std::vector<int> counts;
        for (float delta : each.deltas) {
            battle.Frame(delta);
            counts.push_back(steps->steps);
        }
        EXPECT_EQ(counts, each.steps);
        EXPECT_EQ(steps->lastDelta, STEP);
        EXPECT_EQ(steps->lastSpeed, 3);
        battle.Logout();
        GameManager::DestroyInstance();  // The accumulator outlives a logout.
    }
}

TEST(GameManagerTest, PausesNestAndStopTheBattleClock) {
    const auto steps = Make<StepManager>();
    const auto frames = Make<FrameManager>();
    JoinEveryLogin(steps, frames);
    BattleFixture battle;
    battle.Login();
    int timerRuns = 0;
    InnerTimerHelper::AddTimer(
        GameTimerManager::Instance(), 100, [&timerRuns](int) { ++timerRuns; }, frames.get());

    // Stops are counted: after two stops and one resume the game still stands.
    Game().StopGame();
    Game().StopGame();
    Game().ResumeGame();
    EXPECT_TRUE(Game().IsStopGame());
    // A whole second passes in the pause, with no step and no run of the 100 ms timer. The frame
    // managers are still called, with a time of 0.
    battle.Frames(10, 0.1f);
    EXPECT_EQ(steps->steps, 0);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(frames->deltas.size(), 10u) << "frame managers still have their frames";
    EXPECT_THAT(frames->deltas, Each(0.0f));

    Game().ResumeGame();
    EXPECT_FALSE(Game().IsStopGame());
    // 0.05 s holds one step of 1/30. Had the paused second been added up, about thirty would
    // follow here.
    battle.Frame(0.05f);
    EXPECT_EQ(steps->steps, 1) << "no paused time is caught up";
    EXPECT_EQ(frames->deltas.back(), 0.05f);
    // With the frame before, the battle clock has now gone 0.15 s, which passes the timer's 100
    // ms.
    battle.Frames(2, 0.05f);
    EXPECT_EQ(timerRuns, 1);

    // The count does not go below zero, so one stop is enough after a resume too many.
    Game().ResumeGame();
    Game().StopGame();
    EXPECT_TRUE(Game().IsStopGame()) << "a surplus resume is not banked";
}

TEST(GameManagerTest, GameSpeedNeverFallsBelowTheDefault) {
    const auto journal = std::make_shared<Journal>();
    JoinEveryLogin(Make<JournalManager>("A", journal));
    BattleFixture battle;
    battle.Login();
    struct Case {
        std::function<void()> change;
        float speed;
    };
    // clang-format off
    const Case cases[] = {
        {[] { Game().SetGameSpeed(0.5f); }, 1},
        {[] { Game().SetGameSpeed(2.5f); }, 2.5f},
        {[] { Game().SetGameSpeed(std::nanf("")); }, 1},
        {[] { Game().SpeedUp(true, 0); }, 1},
        {[] { Game().SpeedUp(true, 3); }, 3},
        {[] { Game().SpeedUp(false, 3); }, 1},
        {[] { Game().SetGameSpeed(1); }, 1},
    };
    // clang-format on
    for (const Case& each : cases) {
        journal->clear();
        each.change();
        EXPECT_EQ(Game().GameSpeed(), each.speed);
        EXPECT_THAT(*journal, ElementsAre(fmt::format("A.Speed {}", each.speed))) << "told also when it stays";
    }
    // The lower bound is this setting and not a fixed 1: with 2, a request for 1 gives 2.
    GameManager::s_defaultSpeed = 2;
    Game().SetGameSpeed(1);
    EXPECT_EQ(Game().GameSpeed(), 2);
}

TEST(GameManagerTest, ServerSpeedUpEndsAtTheFirstCheckAfterItsEnd) {
    JoinAloneEveryLogin({[] { return Make<FakeMapManager>(); }});
    LogCapture log;
    BattleFixture battle;
    battle.Login();
    FakeMapManager& map = *Game().Get<FakeMapManager>();

    // The speed comes in ten-thousandths, so 20000 is 2, followed by the server time at which it
    // ends.
    battle.Deliver("ntfRebornSpeed", {20000, battle.ServerSeconds() + 3});
    EXPECT_EQ(Game().GameSpeed(), 2);
    EXPECT_TRUE(log.Has("加速回调: 2, 剩余时间: 3"));
    // A world boss suspends the speed-up without ending it, so leaving brings back the 2 while its
    // time still runs.
    map.changing.Raise(EMapChangedType::InWorldBoss, {});
    EXPECT_EQ(Game().GameSpeed(), 1);
    map.changing.Raise(EMapChangedType::OutWorldBoss, {});
    EXPECT_EQ(Game().GameSpeed(), 2);

    // The end is checked every two seconds of real time: at 2 s it is not yet reached, and at 4 s it is past.
    battle.Seconds(3.5f, 1.0f / 64);
    // The 3 s are over by now, but the last check was at 2 s, so the speed still stands.
    EXPECT_EQ(Game().GameSpeed(), 2);
    // 1/64 is exact in binary, so the frames add up to 4 s without rounding and reach the second
    // check.
    battle.Seconds(0.5f, 1.0f / 64);
    EXPECT_EQ(Game().GameSpeed(), 1);

    // The second message arrives while the first one's speed-up still has a minute to run, and
    // ends it.
    battle.Deliver("ntfRebornSpeed", {20000, battle.ServerSeconds() + 60});
    battle.Deliver("ntfRebornSpeed", {10000, battle.ServerSeconds() + 60});
    EXPECT_EQ(Game().GameSpeed(), 1) << "10000 is no speed-up";
    EXPECT_TRUE(log.Has("结束加速回调: 1"));
    // An end that is already past starts nothing, even with a speed of 20000.
    battle.Deliver("ntfRebornSpeed", {20000, battle.ServerSeconds() - 1});
    EXPECT_EQ(Game().GameSpeed(), 1);
    map.changing.Raise(EMapChangedType::OutWorldBoss, {});
    EXPECT_EQ(Game().GameSpeed(), 1) << "no speed-up runs to return to";
}

TEST(GameManagerTest, LeavingTheCycleChallengeEndsItsSpeedUp) {
    JoinAloneEveryLogin({[] { return Make<FakeMapManager>(); }});
    BattleFixture battle;
    battle.Login();
    // This speed-up has no end time from the server, so the event alone has to end it.
    Game().SpeedUp(true, 3);
    Game().Get<FakeMapManager>()->changing.Raise(EMapChangedType::OutCycleChallenge, {});
    EXPECT_EQ(Game().GameSpeed(), 1);
}

// A negative index counts from the end of the list, with −1 as the place behind the last manager.
// Inserting B at −1 therefore appends it, C at −2 goes in before B, and removing at −2 takes B out
// again, which leaves A and C.
TEST(GameManagerTest, ModuleHookEditsTheListBeforeItIsRegistered) {
    const auto journal = std::make_shared<Journal>();
    const auto steps = Make<StepManager>("Late", journal);
    int made = 0;
    GameManager::OnBeforeInitManager = [journal, &made] {
        GameManager& game = Game();
        made = game.ManagerCount();
        game.AddManager(Make<JournalManager>("A", journal));
        game.InsertManager(-1, Make<JournalManagerB>("B", journal));
        game.InsertManager(-2, Make<JournalManagerC>("C", journal));  // Before B.
        EXPECT_THROW(game.RemoveAtManager(-1), std::out_of_range) << "-1 is past the end";
        // The list holds made + 3 managers here, so made + 3 is the last place to insert at and
        // made + 4 is out of range.
        EXPECT_THROW(game.InsertManager(made + 4, Make<JournalManager>()), std::out_of_range);
        EXPECT_EQ(game.ManagerCount(), made + 3);
        game.RemoveAtManager(-2);  // B, the last.
        game.ReplaceManagerOfType(TypeId::Of<IEntityManager>(), Make<FakeMapManager>("Map", journal));
        game.AddManager(Make<JournalManagerB>("D", journal));
        game.RemoveManager<JournalManagerB>();
        game.RemoveManager<JournalManagerB>();  // None is left.
        game.ReplaceManager<JournalManagerB>(Make<JournalManagerB>("E", journal));
    };
    // This hook runs too late: the manager is neither found by its type nor ticked by the frame
    // below.
    GameManager::OnAfterInitManager = [steps] { Game().AddManager(steps); };
    BattleFixture battle;
    battle.Login();
    battle.Frame(0.1f);

    EXPECT_THAT(std::vector(journal->begin(), journal->begin() + 3), ElementsAre("Map.Awake", "A.Awake", "C.Awake"));
    EXPECT_EQ(Game().Get<EntityManager>(), nullptr);
    EXPECT_EQ(Game().ManagerCount(), made + 3);
    EXPECT_EQ(Game().Get<StepManager>(), nullptr) << "it came after the registration";
    EXPECT_EQ(steps->steps, 0);
}

TEST(GameManagerTest, AbortedLoginLeavesNoManagers) {
    const auto journal = std::make_shared<Journal>();
    // Two managers of one type cannot both be registered, so the login throws before any of them
    // wakes and the journal stays empty.
    JoinEveryLogin({[journal]() -> Ref<IManager> { return Make<JournalManager>("A", journal); },
                    [journal]() -> Ref<IManager> { return Make<JournalManager>("A", journal); }});
    BattleFixture battle;
    EXPECT_THROW(battle.Login(), std::logic_error);
    EXPECT_EQ(Game().ManagerCount(), 0);
    EXPECT_EQ(Game().Get<EntityManager>(), nullptr);
    EXPECT_TRUE(journal->empty());
    // A frame and a logout after the failed login must both get by without managers.
    battle.Frame(0.1f);
    battle.Logout();

    // The new hook replaces the one with the double, and the same game manager can then log in
    // normally.
    JoinEveryLogin({[journal]() -> Ref<IManager> { return Make<JournalManager>("A", journal); }});
    int made = 0;
    CountMade(made);
    battle.Login();
    EXPECT_EQ(Game().ManagerCount(), made + 1);
}

TEST(GameManagerTest, ManagersThatWokeBeforeAnAbortedLoginAreDestroyed) {
    const auto journal = std::make_shared<Journal>();
    const auto b = Make<JournalManagerB>("B", journal);
    b->onCall = [](const std::string& call) {
        if (call == "Awake") throw std::runtime_error("B cannot wake");
    };
    JoinAloneEveryLogin({[journal]() -> Ref<IManager> { return Make<JournalManager>("A", journal); },
                         [b]() -> Ref<IManager> { return b; },
                         [journal]() -> Ref<IManager> { return Make<JournalManagerC>("C", journal); }});
    BattleFixture battle;
    EXPECT_THROW(battle.Login(), std::runtime_error);
    // B is destroyed although its own Awake threw, since it may have done part of its work. C was
    // not woken and gets no OnDestroy.
    EXPECT_THAT(*journal, ElementsAre("A.Awake", "B.Awake", "A.OnDestroy", "B.OnDestroy"));
    EXPECT_EQ(Game().ManagerCount(), 0);
}

TEST(GameManagerTest, LogoutWhileLoggedOutDoesNothing) {
    const auto journal = std::make_shared<Journal>();
    const auto a = Make<JournalManager>("A", journal);
    // A calls Logout again from inside the running logout, in both of its phases. The inner calls
    // must return at once, or the managers after A would be logged out or destroyed twice.
    a->onCall = [](const std::string& call) {
        if (call == "Logout" || call == "OnDestroy") Game().Logout();
    };
    JoinEveryLogin(a, Make<JournalManagerB>("B", journal));
    BattleFixture battle;
    // A real logout resets the speed to 1, so the 3 that stays shows that this one did nothing.
    Game().SpeedUp(true, 3);
    battle.Logout();
    EXPECT_EQ(Game().GameSpeed(), 3);

    battle.Login();
    battle.Logout();
    battle.Logout();
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "A.Logout"), 1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "B.Logout"), 1) << "also from inside a manager's logout";
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "B.OnDestroy"), 1);
}

TEST(GameManagerTest, LogoutFreesTheManagersOnlyOnceUpdateHasReturned) {
    const auto journal = std::make_shared<Journal>();
    Weak<StepManager> first;
    Weak<FrameManager> frames;
    bool aliveInsideUpdate = false;
    bool firstAliveAtLastOnDestroy = false;
    JoinEveryLogin({[&]() -> Ref<IManager> {
                        const auto made = Make<StepManager>("S", journal);
                        made->onStep = [&] {
                            // The manager is reached through the Weak, because `made` is a local
                            // of the maker and gone by the time a step runs. The logout comes at
                            // the second step, in the middle of the frame.
                            if (first.lock()->steps < 2) return;
                            Game().Logout();
                            // Logout has returned here, but the update is still going through the
                            // managers, so both must still exist.
                            aliveInsideUpdate = !first.expired() && !frames.expired();
                        };
                        first = made;
                        return made;
                    },
                    [&]() -> Ref<IManager> {
                        const auto made = Make<FrameManager>("F", journal);
                        made->onCall = [&](const std::string& call) {
                            // F comes after S in the list. Finding S alive here shows that the
                            // managers are freed only after the OnDestroy calls, so one may still
                            // use another while it is being destroyed.
                            if (call == "OnDestroy") firstAliveAtLastOnDestroy = !first.expired();
                        };
                        frames = made;
                        return made;
                    }});
    BattleFixture battle;
    battle.Login();
    // The shared reference ends with this statement and only the Weak stays, so the test itself
    // does not keep the manager alive.
    const Weak<EntityManager> entities = Share(Game().Get<EntityManager>());

    battle.Frame(0.1f);  // Would be three steps.
    EXPECT_TRUE(aliveInsideUpdate);
    EXPECT_TRUE(firstAliveAtLastOnDestroy);
    // The frame has returned, and with it the last hold on the old managers.
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(entities.expired());
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "F.OnDestroy"), 1);

    battle.Login();
    first.lock()->onStep = nullptr;
    battle.Logout();
    EXPECT_TRUE(first.expired()) << "outside an update they go at once";
    EXPECT_TRUE(frames.expired());
}

TEST(GameManagerTest, LoginDuringUpdateTicksTheNewManagersFromTheNextFrame) {
    BattleFixture battle;
    Weak<StepManager> latest;
    bool relogged = false;
    JoinEveryLogin({[&]() -> Ref<IManager> {
        const auto made = Make<StepManager>();
        made->onStep = [&] {
            // The exchange lets only the first step log in again. Without it the managers of each
            // new login would do the same at their own first step.
            if (std::exchange(relogged, true)) return;
            battle.Logout();
            battle.Login();
        };
        latest = made;
        return made;
    }});
    battle.Login();
    battle.Frame(0.1f);
    EXPECT_TRUE(relogged);
    // `latest` is now the manager of the second login. The rest of this frame must not reach it,
    // and its ticks begin with the next one.
    EXPECT_EQ(latest.lock()->steps, 0);
    battle.Frame(0.1f);
    EXPECT_GT(latest.lock()->steps, 0);
}

TEST(GameManagerTest, ErrorOfOneManagersTickIsLoggedAndTheOthersStillTick) {
    const auto failing = Make<StepManager>();
    failing->onStep = [] { throw std::runtime_error("step failed"); };
    const auto frames = Make<FrameManager>();
    frames->onFrame = [] { throw std::runtime_error("frame failed"); };
    const auto later = Make<StepManagerB>();
    JoinEveryLogin(failing, frames, later);
    LogCapture log;
    BattleFixture battle;
    battle.Login();
    battle.Frame(0.1f);
    // A frame of 0.1 s gives two steps. The failing manager stands first, and its error neither
    // ends the round for the others nor takes it out of the next step, hence two logged step
    // errors and one from the frame.
    EXPECT_EQ(later->steps, 2);
    EXPECT_EQ(log.Count("step failed"), 2);
    EXPECT_EQ(log.Count("frame failed"), 1);
}

/// Ticked on both lists.
class BothManager : public Journaling<IDynamicFixedManager>, public IDynamicManager {
public:
    void FixedUpdate(float /*deltaTime*/, float /*gameSpeed*/) override { ++steps; }
    void Update(float /*deltaTime*/, float /*gameSpeed*/) override { ++frames; }

    // These overrides answer a call that comes through either base and hand it to Journaling, so a
    // phase is recorded whichever way the manager is held.
    void Login_Sycn_Phase(RoleData& role) override { Journaling::Login_Sycn_Phase(role); }
    void Login_Apply_Phase() override { Journaling::Login_Apply_Phase(); }
    void LoginEnd() override { Journaling::LoginEnd(); }
    void Logout() override { Journaling::Logout(); }
    void OnGameSpeedChanged(float speed) override { Journaling::OnGameSpeedChanged(speed); }
    void Awake(GameManager& manager) override { Journaling::Awake(manager); }
    void Start() override { Journaling::Start(); }
    void OnDestroy() override { Journaling::OnDestroy(); }

    int steps = 0;
    int frames = 0;
};

TEST(GameManagerTest, ManagerOfBothKindsIsTickedByBothLists) {
    const auto both = Make<BothManager>();
    GameManager::OnBeforeInitManager = [both] {
        // The manager goes in as the IManager behind IDynamicManager and shares ownership with
        // `both`. Its fixed steps must still be found from that side.
        Game().AddManager(Ref<IManager>(both, static_cast<IDynamicManager*>(both.get())));
    };
    BattleFixture battle;
    battle.Login();
    battle.Frame(0.1f);
    EXPECT_EQ(both->steps, 2);
    EXPECT_EQ(both->frames, 1);
    // The name is empty, so the entries begin with the dot. Start follows directly on Awake, so
    // being on two lists does not wake the manager twice.
    EXPECT_THAT(std::vector(both->journal->begin(), both->journal->begin() + 2), ElementsAre(".Awake", ".Start"));
}

}  // namespace
}  // namespace OrvixLogic
