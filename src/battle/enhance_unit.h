#pragma once

#include "battle/unit_component.h"
#include "battle/unit_entity.h"
#include "framework/listeners/listener_registry.h"

namespace OrvixLogic {

/// A unit that announces its events to listeners of `CB`. It raises them with `NotifyBackward`, from the last
/// listener to the first, so that a listener may deregister itself while it is called.
template <class CB>
class EnhanceUnitEntity : public UnitEntity, public ListenerRegistry<CB> {};

/// The same for a component.
template <class CB>
class EnhanceUnitComponent : public UnitComponent, public ListenerRegistry<CB> {};

}  // namespace OrvixLogic
