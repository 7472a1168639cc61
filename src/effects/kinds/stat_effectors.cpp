/*
 * Raises entries of a unit's `Buff` record while an effect is on it: tower stats, monster
 * defences, or the coin bonus of either. The constructors look up the side of the unit that the
 * effect writes to; for another sort of unit the pointer is null and the records stay untouched.
 * Each `Attach` adds its amount to the record and to a running total. `Detach` adds the negated
 * total and clears it, so one call undoes several applications and leaves what other effects
 * added.
 */
#include "effects/kinds/stat_effectors.h"

namespace OrvixLogic {

TowerStatEffector::TowerStatEffector(const Ref<EffectData>& data, UnitEntity& unit, ETowerAdditiveStatus status)
    : m_tower(As<IEffectTower>(&unit)), m_status(status) {
    // The data is kept even when the unit is no tower; only the null `m_tower` stops the stat from
    // changing.
    m_data = data;
}

void TowerStatEffector::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                               [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_tower) return;
    // A first parameter of 1500 gives 0.15; after two applications `m_fTotal` is 0.3, and `Detach`
    // adds -0.3.
    const float value = Fraction1();
    m_tower->MultiAdditive().Get(ETowerAdditiveSourceType::Buff)->AddStatus_Float(m_status, value);
    m_fTotal += value;
}

void TowerStatEffector::Detach() {
    if (!m_tower) return;
    m_tower->MultiAdditive().Get(ETowerAdditiveSourceType::Buff)->AddStatus_Float(m_status, -m_fTotal);
    m_fTotal = 0;
}

Effector_Cooldown::Effector_Cooldown(const Ref<EffectData>& data, UnitEntity& unit)
    : TowerStatEffector(data, unit, ETowerAdditiveStatus::CooldownPercent) {}

Effector_CritChance::Effector_CritChance(const Ref<EffectData>& data, UnitEntity& unit)
    : TowerStatEffector(data, unit, ETowerAdditiveStatus::CritChance) {}

Effector_CritDamage::Effector_CritDamage(const Ref<EffectData>& data, UnitEntity& unit)
    : TowerStatEffector(data, unit, ETowerAdditiveStatus::CritDamage) {}

Effector_Range::Effector_Range(const Ref<EffectData>& data, UnitEntity& unit)
    : TowerStatEffector(data, unit, ETowerAdditiveStatus::RangePercent) {}

Effector_Damage::Effector_Damage(const Ref<EffectData>& data, UnitEntity& unit)
    : TowerStatEffector(data, unit, ETowerAdditiveStatus::DamagePercent) {}

MonsterDefenceEffector::MonsterDefenceEffector(const Ref<EffectData>& data, UnitEntity& unit,
                                               EMonsterAdditiveStatus status)
    : m_monster(As<IEffectMonster>(&unit)), m_status(status) {
    m_data = data;
}

void MonsterDefenceEffector::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                                    [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_monster) return;
    // Taken whole, not as a fraction: 30 applied twice raises the defence by 60, and `Detach` then
    // adds -60.
    const int value = Params1();
    m_monster->MultiAdditive().Get(EMonsterAdditiveSourceType::Buff)->AddStatus_Int(m_status, value);
    m_iDefence += value;
}

void MonsterDefenceEffector::Detach() {
    if (!m_monster) return;
    m_monster->MultiAdditive().Get(EMonsterAdditiveSourceType::Buff)->AddStatus_Int(m_status, -m_iDefence);
    m_iDefence = 0;
}

Effector_AllDefence::Effector_AllDefence(const Ref<EffectData>& data, UnitEntity& unit)
    : MonsterDefenceEffector(data, unit, EMonsterAdditiveStatus::AllDefence) {}

Effector_SharpDefence::Effector_SharpDefence(const Ref<EffectData>& data, UnitEntity& unit)
    : MonsterDefenceEffector(data, unit, EMonsterAdditiveStatus::SharpDefence) {}

Effector_BlastDefence::Effector_BlastDefence(const Ref<EffectData>& data, UnitEntity& unit)
    : MonsterDefenceEffector(data, unit, EMonsterAdditiveStatus::BlastDefence) {}

Effector_MagicDefence::Effector_MagicDefence(const Ref<EffectData>& data, UnitEntity& unit)
    : MonsterDefenceEffector(data, unit, EMonsterAdditiveStatus::MagicDefence) {}

// The tower is looked up only when the unit is no monster. This reads `m_monster`, so that member
// has to stay declared before `m_tower`.
Effector_DropCoin::Effector_DropCoin(const Ref<EffectData>& data, UnitEntity& unit)
    : m_monster(As<IEffectMonster>(&unit)), m_tower(m_monster ? nullptr : As<IEffectTower>(&unit)) {
    m_data = data;
}

void Effector_DropCoin::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                               [[maybe_unused]] EEffectSourceType sourceType) {
    const float value = Fraction1();
    Add(value);
    m_iCoinAdditive += value;
}

void Effector_DropCoin::Detach() {
    Add(-m_iCoinAdditive);
    m_iCoinAdditive = 0;
}

// Serves both directions: `Detach` passes the negated total. A unit that is neither monster nor
// tower gets nothing, although the total is still counted.
void Effector_DropCoin::Add(float value) {
    if (m_monster) {
        m_monster->MultiAdditive().Get(EMonsterAdditiveSourceType::Buff)->m_coinAdditive += value;
    } else if (m_tower) {
        m_tower->MultiAdditive().Get(ETowerAdditiveSourceType::Buff)->m_coinAdditive += value;
    }
}

}  // namespace OrvixLogic
