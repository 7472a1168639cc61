#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector.h"

class SkillData;

namespace OrvixLogic {

class UnitEntity;

/// Hears of the battle pet's skill list as a whole.
class ISkillManagerCallback {
public:
    virtual ~ISkillManagerCallback() = default;

    /// The pet's skills were made anew.
    virtual void OnSkillChanged() = 0;
};

/// Hears of the casts of one skill. Listeners are called from the last registered to the first.
class ISkillControllerCallback {
public:
    virtual ~ISkillControllerCallback() = default;

    /// A cast begins.
    virtual void OnBeginSpell(SkillData& skill) = 0;
    /// Once a successful spell: where it is aimed, with its target's position, the first monster's or the point given.
    virtual void OnBeforeSpell(SkillData& skill, Vector3 point, const Ref<UnitEntity>& target) = 0;
    /// Its delayed effect triggers on the targets that are still valid.
    virtual void OnSpell(SkillData& skill, const std::vector<Ref<UnitEntity>>& targets) = 0;
    virtual void OnAfterSpell(SkillData& skill) = 0;
};

}  // namespace OrvixLogic
