#include <functional>

#include <gmock/gmock.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/trigger_listener.h"
#include "platform/scene/scene_object.h"
#include "support/frames.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// What the listeners were told, as "Trigger+Visitor" (enter) or "Trigger-Visitor" (exit), the listener's object first.
std::vector<std::string> told;

/// Writes down what its object is told, and then runs `onEnter`.
class Recorder : public SceneComponent, public TriggerListener {
public:
    void OnTriggerEnter(BoxCollider& other) override {
        told.push_back(Name() + "+" + other.Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(BoxCollider& other) override { told.push_back(Name() + "-" + other.Name()); }

    std::function<void(BoxCollider&)> onEnter;
};

class TriggerContactsTest : public testing::Test {
protected:
    ~TriggerContactsTest() override { told.clear(); }

    /// A box on an object of its own, with a recorder.
    static Ref<BoxCollider> Box(std::string name, Vector3 position, bool trigger = false) {
        const Ref<SceneObject> object = SceneObject::Create(std::move(name));
        object->GetTransform().SetPosition(position);
        object->AddComponent<Recorder>();
        const Ref<BoxCollider> collider = object->AddComponent<BoxCollider>();
        collider->SetIsTrigger(trigger);
        return collider;
    }

    /// What was told since the last call.
    static std::vector<std::string> Told() { return std::exchange(told, {}); }
};

TEST_F(TriggerContactsTest, BothObjectsAreToldOnceOnEnterAndOnExit) {
    const Ref<BoxCollider> trigger = Box("Trigger", {0, 0, 0}, true);
    const Ref<BoxCollider> visitor = Box("Visitor", {3, 0, 0});
    Box("Wall", {0, 0, 0.5f});  // Two plain colliders never report their overlap.
    RunFrames();
    EXPECT_THAT(Told(), ElementsAre("Trigger+Wall", "Wall+Trigger"));

    visitor->GetTransform().SetPosition({0.9f, 0, 0});
    RunFrames(3);
    EXPECT_THAT(Told(), ElementsAre("Trigger+Visitor", "Visitor+Trigger"));

    visitor->GetTransform().SetPosition({1.1f, 0, 0});
    RunFrames(3);
    EXPECT_THAT(Told(), ElementsAre("Trigger-Visitor", "Visitor-Trigger"));

    // Another collider on the trigger's own object is no contact.
    trigger->Owner().AddComponent<BoxCollider>();
    RunFrames();
    EXPECT_THAT(Told(), IsEmpty());
}

TEST_F(TriggerContactsTest, TurnedAndScaledBoxesOverlapOnlyWhereTheyReallyDo) {
    // A trigger 4 long, turned an eighth about y; a unit box at a point of the trigger's own frame. Where the unit box
    // only meets the trigger's bounds in the world, it does not touch.
    const Rotation eighth = Rotation::FromEuler(0, 45, 0);
    struct Case {
        Vector3 place;
        bool touches;
    };
    for (const auto& [place, touches] :
         {Case{{2.4f, 0, 0}, true}, Case{{2.8f, 0, 0}, false}, Case{{0, 0, 1.0f}, true}, Case{{0, 0, 1.3f}, false}}) {
        const Ref<BoxCollider> trigger = Box("Trigger", {0, 0, 0}, true);
        trigger->SetSize({4, 1, 1});
        trigger->GetTransform().SetRotation(eighth);
        const Ref<BoxCollider> visitor = Box("Visitor", eighth * place);
        RunFrames();
        EXPECT_EQ(!Told().empty(), touches) << place.x << ", " << place.z;
        trigger->Owner().DestroyNow();
        visitor->Owner().DestroyNow();
        RunFrames();
        Told();
    }

    // Two unit cubes turned about different axes, which only a cross of their edges tells apart.
    const Ref<BoxCollider> trigger = Box("Trigger", {0, 0, 0}, true);
    trigger->GetTransform().SetRotation(eighth);
    const Ref<BoxCollider> visitor = Box("Visitor", {0.87f, 0.87f, 0.87f});
    visitor->GetTransform().SetRotation(Rotation::FromEuler(45, 0, 0));
    RunFrames();
    EXPECT_THAT(Told(), IsEmpty());
    visitor->GetTransform().SetPosition({0.75f, 0.75f, 0.75f});
    RunFrames();
    EXPECT_THAT(Told(), ElementsAre("Trigger+Visitor", "Visitor+Trigger"));

    // The box's centre and the object's scale count: only both together reach down to the trigger.
    visitor->GetTransform().SetPosition({0, 3, 0});
    visitor->GetTransform().SetRotation(Rotation::IDENTITY);
    RunFrames();
    Told();
    visitor->SetCenter({0, -0.5f, 0});
    visitor->GetTransform().SetLocalScale({1, 3, 1});
    RunFrames();
    EXPECT_THAT(Told(), ElementsAre("Trigger+Visitor", "Visitor+Trigger"));
}

TEST_F(TriggerContactsTest, DestroyingDuringTheWalkIsSafe) {
    const Ref<BoxCollider> trigger = Box("Trigger", {0, 0, 0}, true);
    Weak<BoxCollider> first = Box("First", {0.5f, 0, 0});
    const Ref<BoxCollider> second = Box("Second", {-0.5f, 0, 0});
    // The first to enter destroys the second at once, before the second's turn: the second is never told, and so
    // never leaves.
    trigger->Owner().FindComponent<Recorder>()->onEnter = [&](BoxCollider& other) {
        if (other.Name() == "First") second->Owner().DestroyNow();
    };
    RunFrames();
    EXPECT_THAT(Told(), ElementsAre("Trigger+First", "First+Trigger"));

    // A collider destroyed while touching leaves, also once nobody else holds it.
    first.lock()->Owner().DestroyNow();
    RunFrames();
    EXPECT_TRUE(first.expired());
    EXPECT_THAT(Told(), ElementsAre("Trigger-First"));

    // A trigger that destroys itself on entering: the visitor is still told of the entry, and then of the exit.
    trigger->Owner().FindComponent<Recorder>()->onEnter = [&](BoxCollider&) { trigger->Owner().DestroyNow(); };
    Box("Third", {0.5f, 0, 0});
    RunFrames(2);
    EXPECT_THAT(Told(), ElementsAre("Trigger+Third", "Third+Trigger", "Third-Trigger"));
}

TEST_F(TriggerContactsTest, SwitchingOffEndsTheContactAndSwitchingOnBeginsIt) {
    const Ref<BoxCollider> trigger = Box("Trigger", {0, 0, 0}, true);
    const Ref<BoxCollider> visitor = Box("Visitor", {0.5f, 0, 0});
    RunFrames();
    Told();

    visitor->SetEnabled(false);
    RunFrames();
    EXPECT_THAT(Told(), ElementsAre("Trigger-Visitor", "Visitor-Trigger"));
    visitor->SetEnabled(true);
    RunFrames();
    EXPECT_THAT(Told(), ElementsAre("Trigger+Visitor", "Visitor+Trigger"));

    // A listener that does not run is not told; the object's others are.
    visitor->Owner().FindComponent<Recorder>()->SetEnabled(false);
    trigger->SetIsTrigger(false);
    RunFrames();
    EXPECT_THAT(Told(), ElementsAre("Trigger-Visitor"));

    trigger->SetIsTrigger(true);
    RunFrames();
    Told();
    trigger->Owner().SetActive(false);
    RunFrames();
    EXPECT_THAT(Told(), IsEmpty());
    visitor->Owner().FindComponent<Recorder>()->SetEnabled(true);
    trigger->Owner().SetActive(true);
    RunFrames();
    // The trigger now began to run after the visitor, and so is told second.
    EXPECT_THAT(Told(), ElementsAre("Visitor+Trigger", "Trigger+Visitor"));
}

}  // namespace
