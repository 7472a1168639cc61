#pragma once

#include <string>

#include "battle/unit_component.h"
#include "battle/unit_entity.h"
#include "platform/core/ordered_map.h"
#include "presentation/animation/prax_animation_callback.h"

namespace OrvixLogic {

/// One trigger for one unit, as a single argument.
struct UnitEntityAnimationPack {
    Ref<UnitEntity> unitBehavior;
    std::string triggerStr;
};

/// A unit's animations as the logic asks for them, handed to the one view that shows the unit. Floats set while no
/// view is registered wait for it, the last value per name; triggers set then are dropped, since they would replay
/// something long over. A value that is not finite never reaches the view: it is logged and dropped.
class UnitAnimatorComponent : public UnitComponent {
public:
    /// Replaces any earlier listener, then hands it the waiting floats in the order they were first set.
    void Register(IPraxAnimationCallback& listener);
    /// Clears the listener, whichever one is passed.
    void Deregist(IPraxAnimationCallback& listener);
    /// Null while no view shows the unit.
    IPraxAnimationCallback* Listener() const { return m_register.lock().get(); }

    void TrySetAnimationTrigger(const std::string& name);
    void TrySetAnimationFloat(const std::string& name, float value);

protected:
    Weak<IPraxAnimationCallback> m_register;
    OrderedMap<std::string, float> m_aniationFloatDic;  ///< Set while no listener was registered.
};

}  // namespace OrvixLogic
