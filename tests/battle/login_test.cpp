/*
 * Logs the sample battle in and out and checks what a login builds, restores and frees. The
 * OnBeforeInitManager hook runs within a login and sees the list of managers, so a test sets it
 * before LogIn, either to copy that list or to cut it down. Towers built in one login are saved
 * and come back in the next, once the items are loaded, and several checks depend on that
 * carry-over.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/sample_battle.h"
#include "battle/saves/game_save_manager.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_manager.h"
#include "combat/summons/summon_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "presentation/views/monster_view_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAreArray;

/// What a login makes, in its order, with how each is ticked.
const std::vector<std::string> MANAGERS_IN_ORDER = {
    "OrvixLogic.GameSaveManager step",
    "OrvixLogic.GameMapManager -",
    "OrvixLogic.PhaseManager -",
    "OrvixLogic.ResourceManager step",
    "OrvixLogic.RelictorManager -",
    "OrvixLogic.InventoryManager -",
    "OrvixLogic.HeroManager -",
    "OrvixLogic.SkillManager frame",
    "OrvixLogic.ScienceTreeManager -",
    "OrvixLogic.RuneStoneManager frame",
    "OrvixLogic.CycleSkillManager frame",
    "OrvixLogic.EntityManager step",
    "OrvixLogic.ProjectileManager -",
    "OrvixLogic.MonsterManager frame",
    "OrvixLogic.TowerManager -",
    "OrvixLogic.SummonManager -",
    "OrvixLogic.PetManager -",
    "OrvixLogic.AutoCombineManager -",
    "OrvixLogic.ProjectileViewManager step",
    "OrvixLogic.MonsterViewManager frame",
    "OrvixLogic.TowerViewManager frame",
    "OrvixLogic.SummonViewManager step",
    "OrvixLogic.BuffViewManager -",
    "OrvixLogic.SkillViewManager -",
};

/// A manager's class, and how the game manager ticks it: "-", "frame", "step" (the fixed step) or "frame+step".
std::string KindOf(const Ref<IManager>& manager) {
    // Both casts are made because a manager may have either interface, both or neither, and the
    // expected list tells these cases apart.
    const bool frame = As<IDynamicManager>(manager) != nullptr;
    const bool step = As<IDynamicFixedManager>(manager) != nullptr;
    const char* tick = frame ? (step ? "frame+step" : "frame") : (step ? "step" : "-");
    return fmt::format("{} {}", ObjectOf(manager.get())->DynamicType().FullName(), tick);
}

using BattleLoginTest = SampleBattleTest;

TEST_F(BattleLoginTest, MakesEveryManagerInOrderAndLogsInAgainWithoutALeak) {
    std::vector<Ref<IManager>> made;
    // The hook stores strong references, so `made` keeps the managers alive until it is cleared.
    GameManager::OnBeforeInitManager = [&made] { made = ListedManagers(); };
    std::vector<Weak<IManager>> firstLogin;
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        LogIn();
        std::vector<std::string> kinds;
        kinds.reserve(made.size());
        for (const Ref<IManager>& manager : made)
            kinds.push_back(KindOf(manager));
        EXPECT_THAT(kinds, ElementsAreArray(MANAGERS_IN_ORDER));
        // Each index is the number of managers up to the end of a group: CycleSkillManager is the
        // 11th, AutoCombineManager the 18th, and 24 is the whole list.
        EXPECT_EQ(GameManager::LOGIC_MANAGER_INDEX, 11);
        EXPECT_EQ(GameManager::ENTITY_MANAGER_INDEX, 18);
        EXPECT_EQ(GameManager::VIEW_MANAGER_INDEX, 24);
        EXPECT_EQ(Game().ManagerCount(), static_cast<int>(made.size()));
        for (const Ref<IManager>& manager : made) {
            EXPECT_EQ(Game().Get(ObjectOf(manager.get())->DynamicType()), manager.get()) << KindOf(manager);
        }
        // Empty on the first pass, so this checks something only on the second, when it holds weak
        // references to the managers of the login before.
        for (const Weak<IManager>& previous : firstLogin) {
            EXPECT_TRUE(previous.expired()) << "the first login's managers are freed";
        }

        // The items came first, so the towers can be built; the stage runs for a few seconds.
        EXPECT_EQ(Towers().FactoryTowerCount(), login) << "the tower built before comes back";
        // One tower is built in each login, which is why the count before this call equals the
        // loop index: 0, then 1.
        EXPECT_TRUE(Towers().TrySpawnAtFactory());
        battle.Seconds(5, 1.0f / 60);
        EXPECT_GE(Game().Get<PhaseManager>()->CurrentMapLevel(), 1);

        // The order matters: weak references are taken while the managers live, then the strong
        // ones are dropped, and only then does the logout run. With `made` still filled, nothing
        // would expire.
        firstLogin.assign(made.begin(), made.end());
        made.clear();
        battle.Logout();
        EXPECT_EQ(Game().ManagerCount(), 0);
    }
    for (const Weak<IManager>& previous : firstLogin) {
        EXPECT_TRUE(previous.expired()) << "the last login's managers are freed";
    }
}

TEST_F(BattleLoginTest, ManagersWithoutStateYetLeaveATowersDamageAsTheirAbsenceWould) {
    // One whole login for each measurement. The last tower of the list is read, since a tower
    // saved by an earlier run may stand there too.
    const auto builtTowersDamage = [this] {
        LogIn();
        EXPECT_TRUE(Towers().TrySpawnAtFactory());
        const double damage = Towers().GetFactoryTowers().back()->m_attacker->SelfDamage().ToDouble();
        battle.Logout();
        return damage;
    };
    const double withEveryManager = builtTowersDamage();
    // Set after the first measurement, so only the second login is cut down, to 11 of the 24
    // managers.
    GameManager::OnBeforeInitManager = [] {
        BattleFixture::KeepOnlyManagers<GameSaveManager, GameMapManager, PhaseManager, ResourceManager,
                                        InventoryManager, EntityManager, ProjectileManager, MonsterManager,
                                        TowerManager, SummonManager, MonsterViewManager>();
    };
    // Without this, two damages of zero would pass as equal.
    EXPECT_GT(withEveryManager, 0);
    EXPECT_EQ(builtTowersDamage(), withEveryManager);
}

TEST_F(BattleLoginTest, SavedTowersWaitForTheItemsThatComeAfterTheLoginsEnd) {
    LogIn();
    ASSERT_TRUE(Towers().TrySpawnAtFactory());
    ASSERT_TRUE(Towers().TrySpawnAtFactory());
    battle.Logout();

    // Passing false leaves the items out, so the two saved towers cannot be placed until
    // LoadItems.
    LogIn(false);
    EXPECT_EQ(Towers().FactoryTowerCount(), 0) << "no class has its battle tower yet";
    // Some frames pass while no tower stands, which gives the running battle a chance to store the
    // empty layout if it were going to.
    battle.Frames(3, 1.0f / 60);
    LoadItems();
    EXPECT_EQ(Towers().FactoryTowerCount(), 2);
    battle.Logout();

    // A further login reads the layout back from what was saved, not from what the last login
    // held.
    LogIn();
    EXPECT_EQ(Towers().FactoryTowerCount(), 2) << "the layout was not saved over while it waited";
}

TEST_F(BattleLoginTest, OfflineTimeBeforeTheLoginsEndIsPaid) {
    battle.state->rebornCount = 1;
    // The capture must exist before LogIn, because both lines are logged while the login runs.
    LogCapture log;
    LogIn();
    EXPECT_TRUE(log.Has("离线时间: 600"));
    // An exact count, so income paid twice in one login fails the test.
    EXPECT_EQ(log.Count("离线收益"), 1);
}

}  // namespace
}  // namespace OrvixLogic
