#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ordered_map.h"
#include "presentation/animation/unit_animator_component.h"

namespace OrvixLogic {

class MonsterBehavior;
class MonsterController;

enum class MonsterAnim : std::int32_t { Dead };

/// The animations of a monster: its death, and a walk that keeps pace with its speed through the float "Speed".
class MonsterAnimator : public UnitAnimatorComponent {
public:
    MonsterAnimator();

    /// Finds the monster and its controller.
    void Awake() override;
    void Start() override;

    /// "Speed" = the move speed (0 while stunned) / the row's move speed × the game speed. Against a row that does
    /// not move (speed 0, negative or not finite) the walk plays at its own pace while the monster moves and stands
    /// while it does not; such a row is logged once.
    void UpdateAnimSpeed();
    /// An unknown value is logged and skipped.
    void TrySetAnimation(MonsterAnim anim);

    static inline const std::string SPEED = "Speed";

    Weak<MonsterBehavior> behavior;
    Weak<MonsterController> monsterController;

private:
    OrderedMap<MonsterAnim, std::string> m_summonTypeDic;
};

}  // namespace OrvixLogic
