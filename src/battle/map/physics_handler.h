#pragma once

#include <vector>

#include "platform/core/delegate.h"
#include "platform/physics/trigger_listener.h"
#include "platform/scene/scene_component.h"

namespace OrvixLogic {

/// Passes the trigger contacts of its object on to whoever registered for them. Nothing in the game registers; a
/// layout may carry it for the module's use.
class PhysicsHandler : public SceneComponent, public TriggerListener {
public:
    using TriggerHandler = Delegate<void(BoxCollider& other)>;

    /// Appends; the same handler twice is called twice, and there is no removal.
    void RegisterTriggerEnter(TriggerHandler handler);
    void RegisterTriggerExit(TriggerHandler handler);

    /// Call the set handlers in list order, with the collider on the other object, also those appended meanwhile.
    void OnTriggerEnter(BoxCollider& other) override;
    void OnTriggerExit(BoxCollider& other) override;

    std::vector<TriggerHandler> TriggerEnterHandlerList;
    std::vector<TriggerHandler> TriggerExitHandlerList;
};

}  // namespace OrvixLogic
