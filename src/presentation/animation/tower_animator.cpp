/*
 * Sends a tower's triggers and fits its attack clip to the pace of its attacks. The clip length
 * set by SetDefaultAttackInterval is the measure that SetAttackInterval divides by, so it should
 * be set first; until then 1 s counts.
 */
#include "presentation/animation/tower_animator.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/logging/odebug.h"
#include "presentation/animation/animation_triggers.h"

namespace OrvixLogic {

// The strings are the trigger names that reach the view; Victory is the one whose trigger is named
// differently, "Win".
TowerAnimator::TowerAnimator()
    : m_TowerTypeDic{{TowerAnim::Idle, "Idle"},
                     {TowerAnim::Down, "Down"},
                     {TowerAnim::Attack, "Attack"},
                     {TowerAnim::Victory, "Win"}} {}

void TowerAnimator::TrySetAnimation(TowerAnim anim) {
    detail::SetTriggerOf(*this, m_TowerTypeDic, anim, "TowerAnim");
}

void TowerAnimator::SetDefaultAttackInterval(float time) {
    if (!std::isfinite(time) || time < 0) {
        ODebug::LogError(fmt::format("An attack clip cannot last {} s", time));
        return;
    }
    m_fDefaultAttackPlayTime = time;
    m_fNowAttackInterval = time;
}

void TowerAnimator::SetAttackInterval(float interval, bool force) {
    // With a clip of 1 s, an interval of 0.5 sends 2, and the same 0.5 again sends nothing. An
    // interval of 1.5 is passed over unless forced, which sends about 0.67.
    if (!force && !(interval < m_fDefaultAttackPlayTime && interval != m_fNowAttackInterval)) return;
    const float value = m_fDefaultAttackPlayTime / interval;
    // An interval of 0 ends here, before the stored interval changes, so the next call still
    // compares with the last one that was sent.
    if (!std::isfinite(value)) {
        ODebug::LogError(fmt::format("No attack speed for an interval of {} s", interval));
        return;
    }
    TrySetAnimationFloat(ATTACK_VALUE, value);
    m_fNowAttackInterval = interval;
}

}  // namespace OrvixLogic
