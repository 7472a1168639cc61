/*
 * Checks how a PhysicsHandler runs the handlers registered for a collider entering or leaving its
 * trigger. The fixture builds a gate with the trigger and the handler, and a visitor collider on
 * an object of its own; a test registers handlers, moves the visitor with Visit and compares the
 * notes that the handlers left in one shared list.
 */
#include <gmock/gmock.h>

#include "battle/map/physics_handler.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "support/frames.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;

class PhysicsHandlerTest : public testing::Test {
protected:
    PhysicsHandlerTest() {
        trigger->SetIsTrigger(true);
        // Starts outside, so that the first Visit(true) is a real entry.
        visitor->Owner().GetTransform().SetPosition({5, 0, 0});
    }

    /// Moves the visitor into the trigger, or out of it, and lets a frame notice.
    void Visit(bool inside) {
        visitor->Owner().GetTransform().SetPosition({inside ? 0.5f : 5.0f, 0, 0});
        RunFrames();
    }

    /// Writes "name:other" into `calls`.
    PhysicsHandler::TriggerHandler Note(std::string name) {
        return [this, name](BoxCollider& other) { calls.push_back(name + ":" + other.Name()); };
    }

    const Ref<SceneObject> gate = SceneObject::Create("Gate");
    const Ref<BoxCollider> trigger = gate->AddComponent<BoxCollider>();
    const Ref<PhysicsHandler> handler = gate->AddComponent<PhysicsHandler>();
    const Ref<BoxCollider> visitor = SceneObject::Create("Visitor")->AddComponent<BoxCollider>();
    std::vector<std::string> calls;
};

TEST_F(PhysicsHandlerTest, HandlersRunInListOrderWithTheOtherCollider) {
    handler->RegisterTriggerEnter(Note("a"));
    handler->RegisterTriggerExit(Note("out"));
    // An empty handler between two others must be passed over without stopping the walk.
    handler->RegisterTriggerEnter(nullptr);
    handler->RegisterTriggerEnter(Note("b"));
    const PhysicsHandler::TriggerHandler twice = Note("twice");
    handler->RegisterTriggerEnter(twice);
    handler->RegisterTriggerEnter(twice);

    Visit(true);
    EXPECT_THAT(calls, ElementsAre("a:Visitor", "b:Visitor", "twice:Visitor", "twice:Visitor"));
    calls.clear();
    Visit(false);
    EXPECT_THAT(calls, ElementsAre("out:Visitor"));
}

TEST_F(PhysicsHandlerTest, HandlersAppendedDuringTheWalkRunInTheSameWalk) {
    handler->RegisterTriggerEnter([this](BoxCollider&) {
        calls.push_back("first");
        // Enough to move the list's storage while it is being walked.
        for (int i = 0; i < 16; ++i) {
            handler->RegisterTriggerEnter(nullptr);
        }
        // Lands at index 17, behind this handler and the sixteen empty ones, so it runs only if
        // the walk goes by the list's current length and not by its length at the start.
        handler->RegisterTriggerEnter(Note("late"));
    });

    Visit(true);
    EXPECT_THAT(calls, ElementsAre("first", "late:Visitor"));
}

}  // namespace
}  // namespace OrvixLogic
