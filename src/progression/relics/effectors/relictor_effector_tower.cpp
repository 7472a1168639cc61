/*
 * Keeps a relic's bonus to one tower stat in a record that the effect owns. The record is made
 * with the effect and lives as long as it does; attaching adds the figure for the level under the
 * stat that the effect kind selects, and detaching resets the whole record.
 */
#include "progression/relics/effectors/relictor_effector_tower.h"

#include "config/rows/relic_rows.h"
#include "effects/bonuses/unit_additive.h"

namespace OrvixLogic {

namespace {

/// The stat that an effect of the record kinds raises.
ETowerAdditiveStatus StatusOf(ERelictorEffect effect) {
    switch (effect) {
        case ERelictorEffect::TowerDamage:
        case ERelictorEffect::PetDamage: return ETowerAdditiveStatus::DamagePercent;
        case ERelictorEffect::TowerCritChance:
        case ERelictorEffect::PetCritChance: return ETowerAdditiveStatus::CritChance;
        case ERelictorEffect::TowerCritDamage:
        case ERelictorEffect::PetCritDamage: return ETowerAdditiveStatus::CritDamage;
        default: return ETowerAdditiveStatus::Invalid;
    }
}

}  // namespace

RelictorEffectorRecordBase::RelictorEffectorRecordBase(RelictorData& data)
    : RelictorEffectorBase(data, false), m_additive(Make<TowerAdditive>()) {}

void RelictorEffectorRecordBase::Attach(int level) {
    // This adds rather than replaces, so attaching twice without detaching in between would count
    // both levels.
    m_additive->AddStatus_Float(StatusOf(m_eRelicEffect), GetValue(level));
}

void RelictorEffectorRecordBase::Detach() {
    m_additive->Reset();
}

RelictorEffector_Tower::RelictorEffector_Tower(RelictorData& data)
    : RelictorEffectorRecordBase(data), m_eTowerType(static_cast<ETowerType>(m_rawRelic->effect_params1)) {}

RelictorEffector_Pet::RelictorEffector_Pet(RelictorData& data) : RelictorEffectorRecordBase(data) {}

}  // namespace OrvixLogic
