#pragma once

#include <cstdint>

#include "battle/unit_entity.h"
#include "config/enums/damage_type.h"
#include "framework/value/value.h"

namespace OrvixLogic {

/// Where a hit comes from. Listeners tell the rune-stone hits (100 to 199) and the cycle-challenge hits (200 to 299)
/// by their range, so that their own hits do not set them off again.
enum class EDamageBy : std::int32_t {
    Invalid = 0,
    TowerProjectile =
        1,  ///< A tower's own shot, or a damage effect of its summon; the only origin that rolls statuses.
    DamageEffector = 2,
    DamageEffector_Buff = 3,
    TowerDamageEffector = 4,
    ScienceEffector = 5,
    RuneStoneStart = 100,
    RuneStone_Resonate = 101,
    RuneStone_CriticalAssault = 102,
    RuneStone_ExecuteForce = 103,
    RuneStone_DetonatePain = 104,
    RuneStone_HurricanBlessing = 105,
    RuneStone_PowerfulBait = 106,
    RuneStone_CurseBloom = 107,
    RuneStone_Attack = 108,
    RuneStoneEnd = 199,
    CycleChallengeStart = 200,
    CycleChallengeSkill_Slow = 201,
    CycleChallengeSkill_Slut = 202,
    CycleChallengeSkill_Freeze = 203,
    CycleChallengeSkill_Strom = 204,
    CycleChallengeEnd = 299,
};

/// One hit on its way from whoever deals it, through the damage phases and their listeners, to the monster's health.
/// Every step gets the same record and may change `m_damage` in place. Its maker fills in the critical fields and the
/// penetrations before handing it on.
class DamageDetail : public Object {
public:
    DamageDetail(Ref<UnitEntity> attacker, Ref<UnitEntity> victim, Value damage, EDamageType damageType,
                 EDamageBy damageBy);

    /// Whether the origin is one of the rune-stone hits, or one of the cycle-challenge skills' hits.
    bool IsRuneStoneHit() const;
    bool IsCycleChallengeHit() const;

    Ref<UnitEntity> m_attacker;  ///< Credited with the hit: a tower, never its projectile.
    Ref<UnitEntity> m_victim;    ///< The monster.
    Value m_damage;
    EDamageBy m_damageBy;
    EDamageType m_damageType;              ///< `Sharp`, `Blast` or `Magic`, never `All`.
    float m_fCriticalChance = 0;           ///< Compared with a uniform draw in [0, 1).
    float m_fCriticalDamage = 0;           ///< Multiplies `m_damage` on a critical hit.
    bool m_bIsCritical = false;            ///< Set by the critical roll.
    std::int32_t m_iSharpPenetration = 0;  ///< Ten-thousandths, against the monster's sharp defence.
    std::int32_t m_iBlastPenetration = 0;
    std::int32_t m_iMagicPenetration = 0;
};

}  // namespace OrvixLogic
