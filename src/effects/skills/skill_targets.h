#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector.h"

class SkillData;

namespace OrvixLogic {

class IMonsterManager;
class ITowerManager;
class UnitEntity;

/// Who a pet skill reaches, by its spell target: every tower (the pet first) or every monster, of the skill's tower
/// class or monster type unless that is 0; the given unit while it is valid; the first monster on the path; or the
/// towers or monsters within the skill's range of a point, at most 20. The skill manager asks it before it requests a
/// cast, and the controller again when the cast's delay is over.
class SkillTargets {
public:
    /// Appends the targets to `validTargets`. A spell target that is none or unknown finds nothing, and so does a
    /// query without its manager. `point` serves the point forms, `target` the unit form.
    static void GetValidTargetList(const SkillData& skillData, ITowerManager* towerManager,
                                   IMonsterManager* monsterManager, std::vector<Ref<UnitEntity>>& validTargets,
                                   Vector3 point, const Ref<UnitEntity>& target);
};

}  // namespace OrvixLogic
