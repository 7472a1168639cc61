#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/sample_battle.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/projectiles/projectile_behavior.h"
#include "combat/towers/tower_behavior.h"
#include "effects/buffs/ubuff_data_store.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;

constexpr int STAGE_SLOTS = 5;  ///< Those that the map's best level of 10 opens.

/// A battle in full swing, logged out and in again: towers of three classes on the stage slots, a wave on the path,
/// shots in flight and buffs on the monsters.
class LogoutInBattleTest : public SampleBattleTest {
protected:
    LogoutInBattleTest() {
        battleTowers = {1, 4, 6};  // Plain shots, blasts whose hits may stun, and beams that slow.
        battle.state->curMapStageMax = 10;
        GameManager::OnBeforeInitManager = [this] {
            for (const Ref<IManager>& manager : ListedManagers())
                managers.push_back(manager);
        };
    }

    /// The units of the battle, their components and their buffs.
    static std::vector<Weak<const Object>> Units() {
        std::vector<Weak<const Object>> units;
        const auto addUnit = [&units](const Ref<UnitEntity>& unit) {
            units.push_back(unit);
            for (int index = 0; index < unit->ComponentCount(); ++index)
                units.push_back(unit->ComponentAt(index));
        };
        for (const Ref<TowerBehavior>& tower : Towers().GetAllTowers(true))
            addUnit(tower);
        for (const Ref<MonsterBehavior>& monster : Monsters().GetAllMonster()) {
            addUnit(monster);
            for (const Ref<UBuffDataStore>& buff : monster->BuffController()->BuffList())
                units.push_back(buff);
        }
        for (const Ref<ProjectileBehavior>& shot : Projectiles().AllProjectile())
            addUnit(shot);
        return units;
    }

    /// How many listen where the managers of one login listen to each other, or to the process-wide events.
    static std::map<std::string, std::size_t> Listeners() {
        PhaseManager& stage = *Game().Get<PhaseManager>();
        ResourceManager& economy = *Game().Get<ResourceManager>();
        return {
            {"stage", stage.Get<IPhaseCallback>().Count() + stage.Get<IPhaseOtherCallback>().Count()},
            {"economy", economy.Get<IResourceCallback>().Count() + economy.Get<IBuilderChangedCallback>().Count() +
                            economy.Get<IPlayerChangedCallback>().Count()},
            {"monsters",
             Monsters().Get<IMonsterManagerCallback>().Count() + Monsters().Get<IMonsterEffectCallback>().Count()},
            {"towers", Towers().m_allRegistedCB.size()},
            {"shots", Projectiles().m_allRegistedCB.size()},
            {"growth caches", BigValueCacheManager::onValueCacheUpdateEvent.Count()},
            {"spawns and deaths", MonsterManager::OnSpawnMonster.Count() + MonsterManager::OnMonsterDead.Count()},
        };
    }

    std::vector<Ref<IManager>> managers;  ///< Those of the login running, from the module's hook.
};

TEST_F(LogoutInBattleTest, LogoutLeavesNothingBehindAndTheNextLoginPlaysOn) {
    LogIn();
    FillStage(STAGE_SLOTS);
    PlayUntilInFullSwing();
    const std::map<std::string, std::size_t> listeners = Listeners();
    const int level = Game().Get<PhaseManager>()->CurrentMapLevel();
    const Value coins = Game().Get<ResourceManager>()->Coin();

    std::vector<Weak<const Object>> left = Units();
    for (const Ref<IManager>& manager : std::exchange(managers, {}))
        left.push_back(Share(ObjectOf(manager.get())));
    LogCapture log;
    battle.Logout();
    for (const Weak<const Object>& object : left)
        EXPECT_TRUE(object.expired()) << "nothing holds what the login made, no timer or listener either";
    EXPECT_TRUE(BigValueCacheManager::onValueCacheUpdateEvent.Empty());
    EXPECT_TRUE(MonsterManager::OnSpawnMonster.Empty());
    EXPECT_TRUE(MonsterManager::OnMonsterDead.Empty());
    battle.Seconds(2, FRAME);
    EXPECT_THAT(log.Failures(), IsEmpty());

    LogIn();
    EXPECT_EQ(Towers().StageTowerCount(), STAGE_SLOTS) << "the layout comes back";
    EXPECT_EQ(Towers().FactoryTowerCount(), 0);
    EXPECT_THAT(Monsters().GetAllMonster(), IsEmpty());
    EXPECT_THAT(Projectiles().AllProjectile(), IsEmpty());
    EXPECT_EQ(Game().Get<EntityManager>()->Count(), STAGE_SLOTS) << "the towers alone";
    EXPECT_EQ(Game().Get<PhaseManager>()->CurrentMapLevel(), level);
    EXPECT_GE(Game().Get<ResourceManager>()->Coin(), coins) << "the saved coins, and the offline time's";
    EXPECT_EQ(Listeners(), listeners) << "each listener once, none of the last login";
    PlayUntilInFullSwing();
    EXPECT_THAT(log.Failures(), IsEmpty());
}

}  // namespace
}  // namespace OrvixLogic
