#include <gtest/gtest.h>

#include "combat/attacks/attack_world.h"
#include "combat/attacks/tower_attack_mode_call.h"
#include "combat/summons/summon_path_controller.h"

namespace OrvixLogic::test {
namespace {

/// The map manager with a summon path of four waypoints at z = 2, three of them within 5 of the towers.
class SummonMap : public FakeMapManager {
public:
    Ref<PathSimulation> GetSummonPath() const override { return path; }
    Ref<SummonPathController> GetSummonPathController() const override { return controller; }

    const Ref<PathSimulation> path = StraightPath({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {10, 0, 2}});
    const Ref<SummonPathController> controller = Make<SummonPathController>(*path);
};

/// Makes each summon a plain unit, and writes down where.
class SummonMaker : public Journaling<IManager>, public ISummonSpawner {
public:
    Ref<UnitEntity> SpawnSummon(int summonId, const Ref<UnitEntity>& owner, Vector3 position,
                                Rotation rotation) override {
        const Ref<UnitEntity> summon = EntityManager::Instantiate<UnitEntity>(summonId, owner, position, rotation);
        made.push_back(summon);
        return summon;
    }

    std::vector<Ref<UnitEntity>> made;
};

/// Made before the battle logs in.
struct SummonParts {
    const Ref<SummonMap> map = Make<SummonMap>();
    const Ref<SummonMaker> maker = Make<SummonMaker>();
};

/// Towers of row 807 (summon 60, range 5) before the summon path; the summon map is found before the monsters'.
class SummonAttackTest : private SummonParts, public AttackTest {
protected:
    SummonAttackTest()
        : AttackTest(Rows(), [map = map, maker = maker] {
              GameManager::Instance().InsertManager(0, map);
              GameManager::Instance().AddManager(maker);
          }) {}

    static std::string Rows() {
        return R"([{"id": 807, "tower_class": 1, "attack_mode": 5, "attack_params": 60, "range": 50000,
                    "bullet_motion_mode": 0, "bullet_params": 200000}])";
    }

    /// The slots of the path that hold a summon.
    std::vector<int> TakenSlots() const {
        std::vector<int> taken;
        const auto& slots = map->controller->PathDataList();
        for (std::size_t index = 0; index < slots.size(); ++index) {
            if (!SummonPathController::IsValid(slots[index])) taken.push_back(static_cast<int>(index));
        }
        return taken;
    }

    using SummonParts::maker;
    using SummonParts::map;
};

TEST_F(SummonAttackTest, ShotsFillTheFreePointsInRangeAndNoOthers) {
    const Ref<TowerBehavior> first = Tower(807);
    const Ref<ATowerAttackMode> firstMode = mode;
    Tower(807);
    const Ref<ATowerAttackMode> secondMode = mode;

    firstMode->TryAttack(1, nullptr);
    secondMode->TryAttack(2, nullptr);
    FlyAll();
    firstMode->TryAttack(3, nullptr);
    FlyAll();
    EXPECT_EQ(TakenSlots(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(maker->made.size(), 3u);
    EXPECT_EQ(maker->made[0]->m_id, 60);
    EXPECT_EQ(maker->made[0]->m_owner, first);
    EXPECT_EQ(journal->fired, 3);

    secondMode->TryAttack(4, nullptr);  // Every point in range is taken.
    EXPECT_TRUE(Projectiles().AllProjectile().empty());

    maker->made[1]->Destroy();  // Its slot is free again.
    secondMode->TryAttack(5, nullptr);
    FlyAll();
    EXPECT_EQ(TakenSlots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(maker->made.size(), 4u);
}

TEST_F(SummonAttackTest, ShotAtAMonsterTakesTheFreePointNearestToIt) {
    const Ref<MonsterBehavior> monster = Monster(2);
    Tower(807);
    mode->TryAttack(0, monster);
    FlyAll();
    EXPECT_EQ(TakenSlots(), (std::vector<int>{2}));
    mode->TryAttack(0, monster);
    FlyAll();
    EXPECT_EQ(TakenSlots(), (std::vector<int>{1, 2}));
    EXPECT_EQ(maker->made[1]->position, (Vector3{1, 0, 2}));
}

}  // namespace
}  // namespace OrvixLogic::test
