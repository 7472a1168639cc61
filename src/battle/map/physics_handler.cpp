#include "battle/map/physics_handler.h"

#include "platform/scene/component_types.h"

namespace OrvixLogic {

namespace {

const ComponentRegistration<PhysicsHandler> physicsHandler;

/// By index and by copy, since a handler may append to the list it runs from.
void CallAll(const std::vector<PhysicsHandler::TriggerHandler>& handlers, BoxCollider& other) {
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        if (const PhysicsHandler::TriggerHandler handler = handlers[i]) handler(other);
    }
}

}  // namespace

void PhysicsHandler::RegisterTriggerEnter(TriggerHandler handler) {
    TriggerEnterHandlerList.push_back(std::move(handler));
}

void PhysicsHandler::RegisterTriggerExit(TriggerHandler handler) {
    TriggerExitHandlerList.push_back(std::move(handler));
}

void PhysicsHandler::OnTriggerEnter(BoxCollider& other) {
    CallAll(TriggerEnterHandlerList, other);
}

void PhysicsHandler::OnTriggerExit(BoxCollider& other) {
    CallAll(TriggerExitHandlerList, other);
}

}  // namespace OrvixLogic
