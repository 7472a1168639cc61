/*
 * Runs a sample battle with automatic merging and checks which bench towers merge, when they do,
 * and what ends a flight or the window in which merging is allowed. The fixture's constructor
 * prepares prefabs and a login hook; a test then logs in, fills the bench, opens the window with a
 * server answer and steps time with Play. Managers last for one login, so the static accessors
 * look them up afresh at each use. Results are read from the towers' two merge flags, their views,
 * a scene pool and the listener's notes.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/sample_battle.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/constants/global_value.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/scene_pool.h"
#include "platform/scene/transform.h"
#include "presentation/views/tower_view_manager.h"
#include "progression/auto_combine/auto_combine_manager.h"
#include "resources/orvix_resource_mgr.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Writes each change of the free starts down: "3 +2".
class Listener : public Object, public IAutoCombineCallback {
public:
    // The plus in the format prints a sign for zero too, so a count of 2 announced without a
    // change reads "2 +0".
    void CombineCountChanged(int count, int delta) override { counts.push_back(fmt::format("{} {:+}", count, delta)); }

    // Hands the notes over and leaves the list empty, so each expectation sees just what came
    // since the last Take.
    std::vector<std::string> Take() { return std::exchange(counts, {}); }

    std::vector<std::string> counts;
};

/// The sample's battle with the views of towers 1 and 2, in which the module asks the tower manager to combine in
/// every frame.
class AutoCombineTest : public SampleBattleTest {
protected:
    AutoCombineTest() {
        battle.state->curMapStageMax = 10;  // Opens five stage slots.
        for (const char* root : {"TowerRoot", "PetRoot"})
            battle.content.Write(fmt::format("builtin/@prefab/{}.prefab", root), "{}");
        for (const char* model : {"Archer", "Ballista"}) {
            battle.content.Write(fmt::format("builtin/@towermodel/{}.prefab", model),
                                 R"({"children": {"RotationPoint": {"children": {"ShootEffetPoint": {}}}}})");
        }
        for (const char* effect : {"Arrow", "Hit", "MergeEffect", "TowerUpLevelEffect"})
            battle.content.Write(fmt::format("builtin/@effect/{}.prefab", effect), "{}");
        battle.content.Pack();
        // The hook runs inside each login, once the managers exist. The listener is therefore in
        // place before LogIn returns, and a test can check the count that the login itself
        // announces.
        GameManager::OnAfterInitManager = [this] { Combining().Regist(listener.get()); };
    }

    static AutoCombineManager& Combining() { return *Game().Get<AutoCombineManager>(); }
    static TowerViewManager& TowerViews() { return *Game().Get<TowerViewManager>(); }

    /// Towers of the given ids and levels on the bench slots from 0 on.
    static std::vector<Ref<TowerBehavior>> Bench(const std::vector<std::pair<int, int>>& towers) {
        std::vector<Ref<TowerBehavior>> bench;
        for (const auto& [id, level] : towers) {
            // The slot is the index in the returned list, so towers[2] in a test stands on slot 2.
            // The references also keep a merged or sold tower's object alive, so that IsValid can
            // still be asked of it.
            const int slot = static_cast<int>(bench.size());
            EXPECT_GE(Towers().SpawnAtFactory(id, slot, SpawnTowerType::LoadData), 0);
            bench.push_back(Towers().FactoryLocation2TowerMap().at(slot));
            bench.back()->m_attacker->SetLevel(level);
        }
        return bench;
    }

    /// Frames, and in each the module's call.
    void Play(float seconds) {
        // Rounds the quotient, since a float division may land just under a whole number and
        // cutting it off would lose a frame.
        for (long frame = std::lround(seconds / FRAME); frame > 0; --frame) {
            battle.Frame(FRAME);
            Towers().UpdateCombine();
        }
    }

    // Sends a successful answer (code 0) that repeats the present free count, so opening the
    // window adds no note to the listener.
    void OpenWindow(int seconds) {
        battle.Deliver("respAutoMerge", {std::uint32_t(0), Combining().FreeCount(), battle.ServerSeconds() + seconds});
    }

    /// Which of the towers are in a merge: "s" for the flying one, "t" for its target, "-" for neither.
    static std::string Roles(const std::vector<Ref<TowerBehavior>>& towers) {
        // The source flag is looked at first. A tower consumed by a merge keeps that flag cleared,
        // so it goes on reading "s" after it has become invalid.
        std::string roles;
        for (const Ref<TowerBehavior>& tower : towers)
            roles += !tower->CanAutoCombine_source ? 's' : !tower->CanAutoCombine_target ? 't' : '-';
        return roles;
    }

    // Instances made less those lying in the pool, which leaves those in use: one made and none
    // kept gives 1.
    static int OutOfScenePool(const std::string& path) {
        const TemplatePool& pool = ScenePool::PoolFor(
            OrvixResourceMgr::Instance().LoadResource<SceneObject>(path, ResourceCacheType::rctNone));
        return pool.MadeCount() - pool.KeptCount();
    }

    const Ref<Listener> listener = Make<Listener>();
};

// Follows two merges through about 2.2 seconds. The first pass falls between 0.5 and 0.65 seconds,
// the first landing comes before 1.15, and the second pass has run by 1.3.
TEST_F(AutoCombineTest, APassStartsOneMergeTheFirstTowerFlyingOntoTheNextEqualOneInSlotOrder) {
    LogIn();
    const std::vector<Ref<TowerBehavior>> towers = Bench({{1, 3}, {2, 3}, {1, 3}, {1, 4}, {1, 4}});
    OpenWindow(60);
    Play(0.5f);
    EXPECT_EQ(Roles(towers), "-----");
    Play(0.15f);
    EXPECT_EQ(Roles(towers), "s-t--") << "one merge a pass; tower 2 is of another kind, and the last of another level";
    EXPECT_FALSE(Towers().GetSameTowerInFactory(towers[3]).has_value()) << "the player's search finds none meanwhile";

    // The view is fetched while the flying tower is still valid; its root is then watched through
    // the flight.
    const Ref<Transform> root = TowerViews().Item(*towers[0]);
    ASSERT_TRUE(root);
    Play(0.25f);
    EXPECT_NEAR(root->Position().y, towers[0]->position.y + 4, 1e-4f) << "lifted, and on its way";
    EXPECT_GT(root->Position().x, towers[0]->position.x);
    Play(0.25f);
    EXPECT_FALSE(towers[0]->IsValid());
    EXPECT_EQ(towers[2]->m_attacker->Level(), 4);
    // Tower 0 is gone and reads "s" from its old flag, while tower 2 stays a target after its
    // level has risen from 3 to 4.
    EXPECT_EQ(Roles(towers), "s-t--") << "the target's merge animation is under way";

    Play(0.15f);
    // Tower 2 now equals towers 3 and 4 in kind and level, but its target flag is still cleared,
    // so 3 flies onto 4 instead.
    EXPECT_EQ(Roles(towers), "s-tst") << "the next pass takes the next pair, passing over the target still shown";
    Play(0.9f);
    EXPECT_EQ(towers[4]->m_attacker->Level(), 5);
    EXPECT_EQ(Roles(towers), "s--s-");
    // Five towers less the two that flew.
    EXPECT_EQ(Towers().FactoryTowerCount(), 3);
}

// Tower 0 is free to move, but its one equal is being dragged. The pass must go on to slots 2 and
// 3 instead of stopping at the first pair that fails.
TEST_F(AutoCombineTest, ADraggedTowerAndItsPartnerArePassedOverButOtherPairsMerge) {
    LogIn();
    const std::vector<Ref<TowerBehavior>> towers = Bench({{1, 3}, {1, 3}, {1, 5}, {1, 5}});
    towers[1]->m_bIsDragging = true;
    OpenWindow(60);
    Play(0.7f);
    EXPECT_EQ(Roles(towers), "--st");
}

TEST_F(AutoCombineTest, HoldsNestAndTheLastReleaseResumesPassesAndLevelUpAnimationsAfterAPassInterval) {
    LogIn();
    const std::vector<Ref<TowerBehavior>> towers = Bench({{1, 3}, {1, 3}});
    OpenWindow(60);
    // Two holds need two releases. The two seconds played under them are far longer than a pass
    // interval, so the idle bench is the work of the hold and not of the clock.
    Combining().SetCanAutoCombine(false);
    Combining().SetCanAutoCombine(false);
    towers[0]->TryLevelUpByBuilderLevel();
    Play(1);
    Combining().SetCanAutoCombine(true);
    Play(1);
    EXPECT_EQ(Roles(towers), "--");
    EXPECT_EQ(OutOfScenePool("resources/@effect/MergeEffect.prefab"), 0) << "the level-up waits";

    Combining().SetCanAutoCombine(true);
    // No frame has run since the release, so the waiting animation starts within the call itself.
    // The pass interval also begins anew there: nothing at 0.55 seconds, a merge by 0.65.
    EXPECT_EQ(OutOfScenePool("resources/@effect/MergeEffect.prefab"), 1);
    Play(0.55f);
    EXPECT_EQ(Roles(towers), "--");
    Play(0.1f);
    EXPECT_EQ(Roles(towers), "st");
}

TEST_F(AutoCombineTest, AWindowOpenAtTheLoginClosesAtTheFirstPassAfterItsEnd) {
    battle.state->autoMergeCount = 2;
    battle.state->autoMergeEndTime = battle.ServerSeconds() + 5;
    LogIn();
    EXPECT_THAT(listener->Take(), ElementsAre("2 +0"));
    EXPECT_TRUE(Combining().OnAutoCombine());
    EXPECT_EQ(Combining().CombineTime(), 5);

    // Advances the battle without Play, so UpdateCombine is not called. The window ended 5 seconds
    // after the login and 6 have passed, which makes the time left −1 until the next call closes
    // it and sets it to 0.
    battle.Seconds(6, FRAME);
    EXPECT_EQ(Combining().CombineTime(), -1) << "no pass has closed it";
    Towers().UpdateCombine();
    EXPECT_FALSE(Combining().OnAutoCombine());
    EXPECT_EQ(Combining().CombineTime(), 0);
    const std::vector<Ref<TowerBehavior>> towers = Bench({{1, 3}, {1, 3}});
    Play(1);
    EXPECT_EQ(Roles(towers), "--");
    // With the window closed no pair flies, yet the player's own search still finds the equal
    // tower on slot 1.
    EXPECT_THAT(Towers().GetSameTowerInFactory(towers[0]).value_or(std::vector<int>{}), ElementsAre(1));

    battle.Logout();
    battle.state->autoMergeEndTime = battle.ServerSeconds();
    LogIn();
    EXPECT_FALSE(Combining().OnAutoCombine()) << "a window that ends now is over";
}

TEST_F(AutoCombineTest, TheServerSetsTheFreeStartsAndTheWindowAndAnErrorChangesNothing) {
    battle.state->autoMergeCount = 1;
    LogIn();
    listener->Take();
    // A report whose two numbers are equal tells the listener nothing; the next one, from 1 to 0,
    // is noted as −1.
    battle.Deliver("onAutoMergeCountChanged", {4, 4});
    EXPECT_THAT(listener->Take(), IsEmpty());
    battle.Deliver("onAutoMergeCountChanged", {1, 0});
    EXPECT_THAT(listener->Take(), ElementsAre("0 -1"));
    EXPECT_EQ(Combining().FreeCount(), 0);

    const LogCapture log;
    battle.Deliver("respAutoMerge", {std::uint32_t(8), 5, battle.ServerSeconds() + 60});
    EXPECT_EQ(log.Count("开始自动合成回调: 8"), 1);
    EXPECT_FALSE(Combining().OnAutoCombine());
    EXPECT_EQ(Combining().FreeCount(), 0);

    battle.Deliver("respAutoMerge", {std::uint32_t(0), 3, battle.ServerSeconds() + 60});
    EXPECT_THAT(listener->Take(), ElementsAre("3 +3"));
    EXPECT_EQ(Combining().CombineTime(), 60);
    // The count stays 3, so the listener hears nothing, but the end of the window still moves from
    // 60 to 90 seconds ahead.
    battle.Deliver("respAutoMerge", {std::uint32_t(0), 3, battle.ServerSeconds() + 90});
    EXPECT_THAT(listener->Take(), IsEmpty());
    EXPECT_EQ(Combining().CombineTime(), 90);

    Combining().SetDeltaTime(30);
    EXPECT_EQ(Combining().AllCombineTime(), GlobalValue::Get(CommMacro::GLOBAL_TYPE::AUTO_MERGE_TIME) + 30);
}

TEST_F(AutoCombineTest, AFlightWhosePairIsNoLongerOneEndsWithoutAMergeAndGivesBothTowersBack) {
    // Each change is made in mid-flight and breaks the pair in its own way: one of the two leaves
    // the bench, or their levels stop matching.
    const std::vector<std::pair<std::string, std::function<void(TowerBehavior&, TowerBehavior&)>>> changes = {
        {"the flying tower is sold",
         [](TowerBehavior& source, TowerBehavior&) { Towers().RecoverTower(Share(&source)); }},
        {"its target is sold", [](TowerBehavior&, TowerBehavior& target) { Towers().RecoverTower(Share(&target)); }},
        {"its target goes up a level", [](TowerBehavior&, TowerBehavior& target) { target.m_attacker->SetLevel(4); }},
        {"the flying tower goes to the stage",
         [](TowerBehavior& source, TowerBehavior&) { Towers().TryMoveTowerToStage(Share(&source), 0); }},
    };
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        ++battle.state->uid;  // A bench of its own, without the towers that the last case saved.
        LogIn();
        const std::vector<Ref<TowerBehavior>> towers = Bench({{1, 3}, {1, 3}});
        OpenWindow(60);
        Play(0.7f);
        ASSERT_EQ(Roles(towers), "st");
        apply(*towers[0], *towers[1]);
        // Levels are taken after the change, with 0 for a sold tower. A target raised to 4 must
        // thus stay at 4, where a merge would have made it 5.
        std::vector<int> levels;
        levels.reserve(towers.size());
        for (const Ref<TowerBehavior>& tower : towers)
            levels.push_back(tower->IsValid() ? tower->m_attacker->Level() : 0);
        Play(1);
        // Both flags are given back, even on a sold tower. The open window starts no second
        // flight, as none of the changes leaves an equal pair on the bench.
        EXPECT_EQ(Roles(towers), "--");
        for (std::size_t index = 0; index < towers.size(); ++index) {
            const TowerBehavior& tower = *towers[index];
            EXPECT_EQ(tower.IsValid() ? tower.m_attacker->Level() : 0, levels[index]) << "no merge";
            if (tower.IsValid()) {
                EXPECT_EQ(TowerViews().Item(tower)->Position(), tower.position) << "shown in place";
            }
        }
        battle.Logout();
    }
}

TEST_F(AutoCombineTest, ALogoutDuringAFlightEndsItAndFreesTheManager) {
    LogIn();
    Bench({{1, 3}, {1, 3}});
    OpenWindow(60);
    Play(0.7f);
    // A weak reference does not prolong the manager's life, so its expiry after the logout shows
    // that the interrupted flight holds no owner of it either.
    const Weak<AutoCombineManager> combining = Game().FindManager<AutoCombineManager>();
    battle.Logout();
    const LogCapture log;
    for (int frame = 0; frame < 60; ++frame)
        FrameLoop::RunFrame(FRAME);
    EXPECT_TRUE(combining.expired());
    EXPECT_THAT(log.Failures(), IsEmpty());
}

}  // namespace
}  // namespace OrvixLogic
