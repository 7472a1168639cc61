#pragma once

#include "framework/enums/additive_status.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// One source's stat bonuses of a unit. Units keep one record per source in a table (`TowerBehavior` and
/// `MonsterBehavior` own theirs), and a record may sit in many tables at once: the item, relic, science and
/// cycle-skill records are one object per tower class, so a change to one reaches every tower that holds it. Readers
/// never use one record alone; they combine a whole table with `GameExtensions::Sum_Float` and `Sum_Int`.
class UnitAdditive : public Object {
public:
    /// Every field back to 0, for every table that holds this record.
    virtual void Reset() = 0;
};

/// A tower's bonuses from one source. Fractions are plain ratios: 0.1 is +10 %. Penetrations share the integer scale
/// of monster defences, in ten-thousandths.
class TowerAdditive : public UnitAdditive {
public:
    /// The one all-zero record that the inventory hands out for a pet. Nothing writes to it.
    static Ref<TowerAdditive> Default();

    /// Adds every field of `b` to this record's.
    void AddStatus(const TowerAdditive& b);
    /// For the four whole-number stats only; any other status changes nothing.
    void AddStatus_Int(ETowerAdditiveStatus status, int value);
    /// For the fractional stats only; any other status changes nothing.
    void AddStatus_Float(ETowerAdditiveStatus status, float value);
    void Reset() override;

    float m_damagePercent = 0;
    float m_rangePercent = 0;
    float m_critChance = 0;  ///< A probability added to the tower's own.
    float m_critDamage = 0;
    float m_cooldownPercent = 0;  ///< The cooldown is divided by (1 + the total).
    int m_damageCount = 0;        ///< Targets added to each attack.
    int m_sharpPenetration = 0;
    int m_blastPenetration = 0;
    int m_magicPenetration = 0;
    float m_coinAdditive = 0;
    float m_sharpDamagePercent = 0;
    float m_blastDamagePercent = 0;
    float m_magicDamagePercent = 0;
    // Chances per projectile hit of the status buffs, and per attack of a cut cooldown.
    float m_brokenInvisibleChance = 0;
    float m_noHealChance = 0;
    float m_slowChance = 0;
    float m_stunChance = 0;
    float m_freezeChance = 0;
    float m_repeatChance = 0;
};

/// A monster's bonuses from one source. Defences share the integer scale of tower penetrations.
class MonsterAdditive : public UnitAdditive {
public:
    /// For the four defences only; any other status changes nothing.
    void AddStatus_Int(EMonsterAdditiveStatus status, int value);
    /// For move speed and coins only; any other status changes nothing.
    void AddStatus_Float(EMonsterAdditiveStatus status, float value);
    void Reset() override;

    int m_allDefence = 0;
    int m_sharpDefence = 0;
    int m_blastDefence = 0;
    int m_magicDefence = 0;
    float m_moveSpeedPercent = 0;  ///< Negative slows; the speed never goes below 0.
    float m_coinAdditive = 0;
};

}  // namespace OrvixLogic
