#pragma once

#include <string>

namespace OrvixLogic {

class UnitEntity;

/// The view side of a unit's animations: the view manager that shows the unit sets the trigger or float on the
/// animator of the unit's model. The battle logic reaches it only through the unit's animator component.
class IPraxAnimationCallback {
public:
    virtual ~IPraxAnimationCallback() = default;

    virtual void SetAnimationTrigger(UnitEntity& unit, const std::string& triggerName) = 0;
    /// `value` is always finite.
    virtual void SetAnimationFloat(UnitEntity& unit, const std::string& floatName, float value) = 0;
};

}  // namespace OrvixLogic
