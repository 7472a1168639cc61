#pragma once

#include "config/enums/tower_enums.h"
#include "progression/relics/effectors/relictor_effector_base.h"

namespace OrvixLogic {

class TowerAdditive;

/// A relic's bonus to one stat (damage, critical chance or critical damage) kept in a record of its own, which the
/// relic manager sums into the records that the battle reads. Detaching empties the record.
class RelictorEffectorRecordBase : public RelictorEffectorBase {
public:
    void Attach(int level) override;
    void Detach() override;

    /// The relic's own record; all zero while detached.
    const Ref<TowerAdditive>& Additive() const { return m_additive; }

protected:
    explicit RelictorEffectorRecordBase(RelictorData& data);

private:
    Ref<TowerAdditive> m_additive;
};

/// `TowerDamage`, `TowerCritChance` and `TowerCritDamage`: summed into the record of the tower class that
/// `effect_params1` names, or of every class for `All`.
class RelictorEffector_Tower : public RelictorEffectorRecordBase {
public:
    explicit RelictorEffector_Tower(RelictorData& data);

    ETowerType TowerType() const { return m_eTowerType; }

private:
    ETowerType m_eTowerType;
};

/// `PetDamage`, `PetCritChance` and `PetCritDamage`: summed into the battle pet's record.
class RelictorEffector_Pet : public RelictorEffectorRecordBase {
public:
    explicit RelictorEffector_Pet(RelictorData& data);
};

}  // namespace OrvixLogic
