/*
 * Checks the markers that the map's view controller places: the range rings, the bench highlight,
 * the merge markers and the recycle point. The fixture logs in a sample battle with small prefabs
 * for them and takes the controller from the map manager. Most tests call the controller directly
 * and compare positions with the slots the map reports. The controller remembers which ring is
 * shown and where it was put, so the order of calls within a test matters.
 */
#include <gmock/gmock.h>

#include "battle/map/game_map_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scenes.h"
#include "presentation/views/map_view_controller.h"
#include "support/battle_fixture.h"
#include "support/frames.h"

namespace OrvixLogic::test {
namespace {

// Stops at an inactive object, so a marker below a hidden parent does not count as shown. The
// search goes on below a match.
void Collect(const Ref<SceneObject>& object, std::string_view name, std::vector<Ref<SceneObject>>& into) {
    if (!object->IsActive()) return;
    if (object->Name() == name) into.push_back(object);
    for (const Ref<Transform>& child : object->GetTransform().Children()) {
        Collect(Share(&child->Owner()), name, into);
    }
}

/// The active objects of that name in the scenes.
std::vector<Ref<SceneObject>> Shown(std::string_view name) {
    std::vector<Ref<SceneObject>> found;
    for (const Ref<SceneObject>& root : Scenes::Roots()) {
        Collect(root, name, found);
    }
    return found;
}

/// The sample battle logged in on content whose rings give off particles and whose recycle point has the animator
/// that the controller drives.
class MapViewControllerTest : public testing::Test {
protected:
    MapViewControllerTest() {
        for (const char* ring : {"AttackRangeEffect", "PetAttackRangeEffect"}) {
            battle.content.Write(fmt::format("builtin/@effect/{}.prefab", ring),
                                 R"({"children": {"Ring": {"ParticleSystem": {"rate": 10}}}})");
        }
        for (const char* marker : {"OnClickEffect", "SameEffect"}) {
            battle.content.Write(fmt::format("builtin/@effect/{}.prefab", marker), "{}");
        }
        // The Animator sits on a child, so the controller has to find it below the root. Open is a
        // lasting bool, while Sell is a trigger.
        battle.content.Write("builtin/@prefab/RecoverFoundation.prefab", R"({"children": {"Lid": {"Animator":
            {"controller": {"parameters": {"Open": false, "Sell": "trigger"}, "states": {"Shut": {}}}}}}})");
        battle.content.Pack();
        battle.tables.LoadSample();
        battle.Login();
        map = battle.Game().Get<GameMapManager>();
        view = map->m_mapViewController;
    }

    // Hides first, because a request for one ring is ignored while the other is shown. The ring
    // asked for is left showing.
    Ref<Transform> Ring(bool pet) const {
        view->HideRangeEffect();
        view->ShowRangeEffect(pet);
        return view->GetRangeRoot();
    }

    BattleFixture battle;
    GameMapManager* map = nullptr;
    Ref<MapViewController> view;
};

// With the tower's ring up, the request for the pet's has no effect. A range set while no ring is
// shown does not reach the ring's scale.
TEST_F(MapViewControllerTest, OneRingShowsAtATimeAndTakesItsRangeWhileShown) {
    const Ref<Transform> tower = Ring(false), pet = Ring(true);
    view->HideRangeEffect();
    EXPECT_FALSE(tower->Owner().IsActive());
    EXPECT_FALSE(pet->Owner().IsActive());

    view->ShowRangeEffect(false);
    view->ShowRangeEffect(true);
    EXPECT_TRUE(tower->Owner().IsActive());
    EXPECT_FALSE(pet->Owner().IsActive());
    EXPECT_EQ(view->GetRangeRoot(), tower);
    view->SetRange(3);
    // The range is a radius and the scale a diameter: 3 gives 6 in x and z, and the height stays
    // 1.
    EXPECT_EQ(tower->LocalScale(), (Vector3{6, 1, 6}));
    EXPECT_TRUE(view->GetRangeEffect()->IsPlaying());

    view->HideRangeEffect();
    view->SetRange(5);
    EXPECT_EQ(tower->LocalScale(), (Vector3{6, 1, 6}));
}

// The controller remembers the slot it last used. Asking for the same slot again does nothing
// until SetPosition has placed the ring elsewhere.
TEST_F(MapViewControllerTest, TheRingMovesToAStageSlotOnlyWhenItIsNotPlacedThereAlready) {
    const Ref<Transform> ring = Ring(false);
    view->SetStageLocation(2);
    const Vector3 slot = map->GetStageLocation(2);
    EXPECT_EQ(ring->Position(), (Vector3{slot.x, 0, slot.z}));
    // Moves the ring behind the controller's back, so that a repeated placement would show as a
    // jump back to the slot.
    ring->SetPosition({50, 0, 50});
    view->SetStageLocation(2);
    EXPECT_EQ(ring->Position(), (Vector3{50, 0, 50}));
    view->SetPosition({7, 0, 7});
    EXPECT_EQ(ring->Position(), (Vector3{7, 0, 7}));
    view->SetStageLocation(2);
    EXPECT_EQ(ring->Position(), (Vector3{slot.x, 0, slot.z}));
}

// Repeating the call for slot 4 keeps one highlight, slot 3 takes it over, and false removes it.
TEST_F(MapViewControllerTest, TheBenchHighlightStaysOnceMovesBetweenSlotsAndGoes) {
    view->ShowSingleDragOnFactoryEffect(true, 4);
    view->ShowSingleDragOnFactoryEffect(true, 4);
    const std::vector<Ref<SceneObject>> shown = Shown("OnClickEffect");
    ASSERT_EQ(shown.size(), 1u);
    const Ref<SceneObject> first = shown.front();
    EXPECT_EQ(first->GetTransform().Position(), map->GetFactoryLocation(4));

    view->ShowSingleDragOnFactoryEffect(true, 3);
    const std::vector<Ref<SceneObject>> moved = Shown("OnClickEffect");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.front()->GetTransform().Position(), map->GetFactoryLocation(3));
    view->ShowSingleDragOnFactoryEffect(false, 0);
    EXPECT_TRUE(Shown("OnClickEffect").empty());
}

TEST_F(MapViewControllerTest, MergeMarkersStandOnTheListedBenchAndStageSlots) {
    view->ShowSameEffect({1, 2}, {0});
    // The same lists again must leave three markers, not six. The matcher below wants exactly
    // these three places, in any order.
    view->ShowSameEffect({1, 2}, {0});
    std::vector<Vector3> places;
    for (const Ref<SceneObject>& marker : Shown("SameEffect")) {
        places.push_back(marker->GetTransform().Position());
    }
    EXPECT_THAT(places, testing::UnorderedElementsAre(map->GetFactoryLocation(1), map->GetFactoryLocation(2),
                                                      map->GetStageLocation(0)));
    view->ClearSameEffect();
    EXPECT_TRUE(Shown("SameEffect").empty());
}

// Checks the animator's values after opening and selling, then that logout destroys the ring.
TEST_F(MapViewControllerTest, TheRecyclePointOpensAndSellsAndTheEndTakesTheRingsAway) {
    ASSERT_TRUE(view->m_recoverAnimator);
    view->ShowRecoverAnimator(true);
    EXPECT_TRUE(view->m_recoverAnimator->BoolValue("Open"));
    view->ShowRecoverSuccess();
    EXPECT_TRUE(view->m_recoverAnimator->IsTriggerSet("Sell"));

    const Ref<Transform> ring = Ring(false);
    battle.Logout();
    // The ring is looked for only after frames have run, which gives its removal time to take
    // effect.
    RunFrames();
    EXPECT_FALSE(Exists(ring));
}

}  // namespace
}  // namespace OrvixLogic::test
