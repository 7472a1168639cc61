/*
 * Maps the two summon animations to trigger names and sends them through the shared lookup, which
 * logs a value without an entry.
 */
#include "presentation/animation/summon_animator.h"

#include "presentation/animation/animation_triggers.h"

namespace OrvixLogic {

SummonAnimator::SummonAnimator() : m_summonTypeDic{{SummonAnim::Boom, "Boom"}, {SummonAnim::Hide, "Hide"}} {}

void SummonAnimator::TrySetAnimation(SummonAnim anim) {
    detail::SetTriggerOf(*this, m_summonTypeDic, anim, "SummonAnim");
}

}  // namespace OrvixLogic
