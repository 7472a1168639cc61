#pragma once

#include <string>

#include "presentation/animation/unit_animator_component.h"

namespace OrvixLogic {

/// The animations of a monster. Its walk follows the monster's pace through the float "Speed": the move speed over
/// the row's, times the game speed, and 0 while the monster is stunned.
class MonsterAnimator : public UnitAnimatorComponent {
public:
    /// After every change of the move speed, the stun or the game speed. Nothing on a unit that is no monster.
    void UpdateAnimSpeed();

    static inline const std::string SPEED = "Speed";
};

}  // namespace OrvixLogic
