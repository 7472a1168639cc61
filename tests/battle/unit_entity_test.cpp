/*
 * Checks the life of units and their components, from being made through updates to destruction,
 * inside a logged-in battle that is cut down to the entity manager and a fake map manager. Units
 * and components write each phase into one shared list, so a test can compare the order across
 * objects. The list is cleared for each test, and again inside a test where only the later phases
 * matter. Frames of the battle drive the updates, while the fake map's signal stands for a map
 * load.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/component_access.h"
#include "battle/entity_manager.h"
#include "battle/test_managers.h"
#include "battle/unit_entity.h"
#include "support/battle_fixture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;

/// What the units and components of a test did, in order.
std::vector<std::string>& Calls() {
    // One list serves the whole process, so entries of an earlier test stay in it until someone
    // clears it.
    static std::vector<std::string> calls;
    return calls;
}

class NamedComponent : public UnitComponent {
public:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update(float /*deltaTime*/, float /*gameSpeed*/) override {
        Note("Update");
        // Destroys the unit from inside its own update, while later components still wait for
        // theirs.
        if (destroysUnit) entity()->Destroy();
    }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& call) { Calls().push_back(name() + "." + call); }
    virtual std::string name() const { return "Part"; }

    bool destroysUnit = false;
};

class HealthPart : public NamedComponent {
    std::string name() const override { return "Health"; }
};

class MovePart : public NamedComponent {
    std::string name() const override { return "Move"; }
};

/// A unit with two components, like the unit kinds that add theirs when they wake.
class Walker : public UnitEntity {
public:
    // Writes its own line before adding the parts, so the unit's entry precedes those of the
    // components that wake inside this call.
    void Awake() override {
        Calls().push_back("Walker.Awake");
        AddComponent<HealthPart>();
        AddComponent<MovePart>();
    }
    void Update(float /*deltaTime*/, float /*gameSpeed*/) override {
        Calls().push_back("Walker.Update");
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override { Calls().push_back("Walker.OnDestroy"); }

    std::function<void()> onUpdate;
};

class UnitTest : public testing::Test {
protected:
    // The hook has to be in place before the login at the end. It adds the map after the cut to
    // the entity manager, so that the cut does not concern it.
    UnitTest() {
        Calls().clear();
        GameManager::OnBeforeInitManager = [this] {
            BattleFixture::KeepOnlyManagers<EntityManager>();
            GameManager::Instance().AddManager(map);
        };
        battle.Login();
    }

    EntityManager& Entities() { return *GameManager::Instance().Get<EntityManager>(); }

    // Declared before the battle and therefore destroyed after it, so the test's own reference
    // outlives the battle's teardown.
    const Ref<FakeMapManager> map = Make<FakeMapManager>();
    BattleFixture battle;
};

TEST_F(UnitTest, ComponentsWakeInOrderAndStartTogether) {
    // A quarter turn about the y axis takes the forward direction to the right, which the check
    // below relies on.
    const auto walker = EntityManager::Instantiate<Walker>(7, nullptr, {1, 2, 3}, Rotation::FromEuler(0, 90, 0));
    EXPECT_THAT(Calls(), ElementsAre("Walker.Awake", "Health.Awake", "Move.Awake", "Health.Start", "Move.Start"));
    EXPECT_EQ(walker->m_id, 7);
    EXPECT_EQ(walker->position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(NearlyEqual(walker->forward(), Vector3::RIGHT));
    EXPECT_EQ(Entities().Find<Walker>(), walker);

    Calls().clear();
    battle.Frame(1.0f / 30);
    // Destroyed between frames, the unit writes its OnDestroy first and the components follow in
    // the order they were added.
    walker->Destroy();
    EXPECT_THAT(Calls(), ElementsAre("Walker.Update", "Health.Update", "Move.Update", "Walker.OnDestroy",
                                     "Health.OnDestroy", "Move.OnDestroy"));
}

TEST_F(UnitTest, GetComponentFindsTheFirstOfAKindOrOfAKindDerivedFromIt) {
    const auto walker = EntityManager::Instantiate<Walker>(1, nullptr);
    // Both parts derive from NamedComponent, so the base type yields the one at index 0. Walker is
    // the unit's own type and no component, so asking for it gives null.
    EXPECT_EQ(walker->GetComponent<NamedComponent>(), walker->ComponentAt(0));
    EXPECT_EQ(GameExtensions::GetComponent<MovePart>(*walker), walker->ComponentAt(1));
    EXPECT_EQ(walker->GetComponent<Walker>(), nullptr);
    EXPECT_EQ(walker->GetComponent<HealthPart>()->entity(), walker);
}

TEST_F(UnitTest, UnitHoldsTenComponentsAtMost) {
    const auto unit = EntityManager::Instantiate<UnitEntity>(1, nullptr);
    for (int index = 0; index < UnitEntity::MAX_COMPONENTS; ++index) {
        GameExtensions::AddComponent<NamedComponent>(*unit);
    }
    // The refused component must leave the count at the limit.
    EXPECT_THROW(unit->AddComponent<NamedComponent>(), std::length_error);
    EXPECT_EQ(unit->ComponentCount(), UnitEntity::MAX_COMPONENTS);
}

TEST_F(UnitTest, DestroyRunsTheCallbacksOnceLastRegisteredFirst) {
    const auto unit = EntityManager::Instantiate<UnitEntity>(1, nullptr);
    std::vector<std::string> order;
    const UnitEntity::DestroyCallback late = [&order](UnitEntity&) { order.push_back("late"); };
    // The callback captures itself by reference, which works because it runs only after its
    // initialization is complete. It changes the list of callbacks while that list is being run:
    // taking itself out must not skip B or A, and the one it adds must not run.
    const UnitEntity::DestroyCallback self = [&](UnitEntity& entity) {
        order.push_back("self");
        entity.DeregisterBeforeDestroyCallback(self);
        entity.RegisterBeforeDestroyCallback(late);
    };
    unit->RegisterBeforeDestroyCallback(
        [&order](UnitEntity& entity) { order.push_back(entity.IsValid() ? "A, still valid" : "A"); });
    unit->RegisterBeforeDestroyCallback([&order](UnitEntity&) { order.push_back("B"); });
    unit->RegisterBeforeDestroyCallback(self);

    unit->Destroy();
    // The second call must add nothing to the order, not even the callback registered during the
    // first. The plain "A" also shows that the unit no longer counts as valid once its callbacks
    // run.
    unit->Destroy();
    EXPECT_THAT(order, ElementsAre("self", "B", "A"));
}

TEST_F(UnitTest, DestroyedUnitIsListedUntilTheNextStepAndNotTickedAgain) {
    const auto walker = EntityManager::Instantiate<Walker>(1, nullptr);
    int ticks = 0;
    walker->onUpdate = [&ticks] { ++ticks; };
    // The first component destroys the unit mid-update, so all three OnDestroy entries land
    // between Health.Update and Move.Update.
    walker->GetComponent<HealthPart>()->destroysUnit = true;
    Calls().clear();

    battle.Frame(1.0f / 30);
    EXPECT_THAT(Calls(), ElementsAre("Walker.Update", "Health.Update", "Walker.OnDestroy", "Health.OnDestroy",
                                     "Move.OnDestroy", "Move.Update"))
        << "the rest of the unit still has its update";
    // Destruction alone does not take the unit off the list; the next frame does, without calling
    // its update, so the ticks stay at 1.
    EXPECT_EQ(Entities().Find<Walker>(), walker);
    battle.Frame(1.0f / 30);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Entities().Find<Walker>(), nullptr);
    EXPECT_EQ(Entities().Count(), 0);
}

TEST_F(UnitTest, UnitMadeDuringAStepIsTickedInIt) {
    const auto tower = EntityManager::Instantiate<Walker>(1, nullptr);
    Ref<Walker> shot;
    int shotTicks = 0;
    tower->onUpdate = [&] {
        // Without this guard the tower would make a new shot in every update.
        if (shot) return;
        shot = EntityManager::Instantiate<Walker>(2, tower);
        // Set after the shot is made, so the count covers only updates that follow. One tick in
        // the single frame below shows that the running step reaches units added to it.
        shot->onUpdate = [&shotTicks] { ++shotTicks; };
    };
    EntityManager::Instantiate<Walker>(3, nullptr);
    battle.Frame(1.0f / 30);
    EXPECT_EQ(shotTicks, 1);
    EXPECT_EQ(shot->m_owner, tower);
}

TEST_F(UnitTest, EveryMapLoadDestroysAllUnits) {
    for (const EMapChangedType change : {EMapChangedType::Init, EMapChangedType::InWorldBoss}) {
        int callbacks = 0;
        for (int id = 1; id <= 3; ++id) {
            EntityManager::Instantiate<UnitEntity>(id, nullptr)
                ->RegisterBeforeDestroyCallback([&callbacks](UnitEntity&) { ++callbacks; });
        }
        // Raised outside a frame, and the count is 0 at once, whereas a unit destroyed by itself
        // stays listed until the next step.
        map->preLoad.Raise(change, 1);
        EXPECT_EQ(callbacks, 3);
        EXPECT_EQ(Entities().Count(), 0);
    }
}

TEST_F(UnitTest, LogoutDestroysTheUnitsAndNoUnitIsMadeWithoutALogin) {
    const auto walker = EntityManager::Instantiate<Walker>(1, nullptr);
    battle.Logout();
    EXPECT_FALSE(walker->IsValid());
    // The test still holds the map manager after the logout, so it can see that no handler is left
    // on its signal.
    EXPECT_EQ(map->preLoad.Count(), 0u);
    EXPECT_THROW(EntityManager::Instantiate<Walker>(1, nullptr), std::logic_error);
}

TEST_F(UnitTest, SkillDollIsOneUnitOutsideTheList) {
    EXPECT_EQ(&UnitEntity::SkillDoll(), &UnitEntity::SkillDoll());
    // The doll already exists through the calls above, yet the search by its type finds nothing.
    EXPECT_EQ(Entities().Find<UnitEntity>(), nullptr);
}

}  // namespace
}  // namespace OrvixLogic
