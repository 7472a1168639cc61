/*
 * Builds the record of a hit and sorts its origin into families by number, so a new origin joins a
 * family simply by taking a value between its two markers.
 */
#include "combat/damage_detail.h"

#include <utility>

namespace OrvixLogic {

DamageDetail::DamageDetail(Ref<UnitEntity> attacker, Ref<UnitEntity> victim, Value damage, EDamageType damageType,
                           EDamageBy damageBy)
    : m_attacker(std::move(attacker)),
      m_victim(std::move(victim)),
      m_damage(damage),
      m_damageBy(damageBy),
      m_damageType(damageType) {}

bool DamageDetail::IsRuneStoneHit() const {
    // Both markers belong to the family: 100 and 199 pass, 200 does not.
    return m_damageBy >= EDamageBy::RuneStoneStart && m_damageBy <= EDamageBy::RuneStoneEnd;
}

bool DamageDetail::IsCycleChallengeHit() const {
    return m_damageBy >= EDamageBy::CycleChallengeStart && m_damageBy <= EDamageBy::CycleChallengeEnd;
}

}  // namespace OrvixLogic
