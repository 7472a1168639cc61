#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ordered_map.h"
#include "presentation/animation/unit_animator_component.h"

namespace OrvixLogic {

enum class TowerAnim : std::int32_t { Idle, Down, Attack, Victory };

/// The animations of a tower or the pet. Besides the triggers it speeds the attack clip up when attacks come faster
/// than the clip lasts, through the float "AttackValue".
class TowerAnimator : public UnitAnimatorComponent {
public:
    TowerAnimator();

    /// An unknown value is logged and skipped.
    void TrySetAnimation(TowerAnim anim);
    /// The length of the model's clip "Attack", in seconds; also taken as the interval last handed on. A value that
    /// is negative or not finite is logged and skipped.
    void SetDefaultAttackInterval(float time);
    /// With `force`, or when `interval` is shorter than the clip and not the one last handed on, sets "AttackValue" to
    /// clip length / interval. Seconds.
    void SetAttackInterval(float interval, bool force);

    float DefaultAttackPlayTime() const { return m_fDefaultAttackPlayTime; }
    float NowAttackInterval() const { return m_fNowAttackInterval; }

    static inline const std::string ATTACK_VALUE = "AttackValue";

private:
    OrderedMap<TowerAnim, std::string> m_TowerTypeDic;
    float m_fDefaultAttackPlayTime = 1;  ///< Seconds.
    float m_fNowAttackInterval = 1;      ///< Seconds.
};

}  // namespace OrvixLogic
