#pragma once

#include <string>
#include <vector>

#include "battle/unit_entity.h"
#include "presentation/animation/prax_animation_callback.h"

namespace OrvixLogic::test {

/// A view that writes down what reaches it: "Idle" for a trigger, "AttackValue=2.000000" for a float, and the unit's
/// id for each.
class FakeAnimationView : public Object, public IPraxAnimationCallback {
public:
    void SetAnimationTrigger(UnitEntity& unit, const std::string& triggerName) override {
        units.push_back(unit.m_id);
        calls.push_back(triggerName);
    }
    void SetAnimationFloat(UnitEntity& unit, const std::string& floatName, float value) override {
        units.push_back(unit.m_id);
        calls.push_back(Float(floatName, value));
    }

    static std::string Float(const std::string& name, float value) { return name + "=" + std::to_string(value); }

    std::vector<int> units;
    std::vector<std::string> calls;
};

}  // namespace OrvixLogic::test
