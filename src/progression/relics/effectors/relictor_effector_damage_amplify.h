#pragma once

#include "progression/relics/effectors/relictor_effector_base.h"

namespace OrvixLogic {

class InventoryManager;
class RelictorManager;

/// Amplifiers that the relic manager and the inventory keep, `effect_params` / 10000 a level: of one relic's damage
/// (`RelictorDamageAmplify`, the relic id in `effect_params1`, 0 for every relic), of one item kind's damage
/// (`ItemDamageAmplify`, the same for item kinds), of the damage per relic star (`RelictorStarDamageIncomeCoef`) and
/// of the damage of items of one quality (`ItemQualityDamageIncomeCoef`, the quality in `effect_params1`). Each
/// keeper works its damage out anew.
class RelictorEffector_DamageAmplify : public RelictorEffectorBase {
public:
    explicit RelictorEffector_DamageAmplify(RelictorData& data);

protected:
    void AddToFigure(float change) override;

private:
    bool ForRelics() const;

    Weak<RelictorManager> m_relictorManager;
    Weak<InventoryManager> m_inventoryManager;
};

}  // namespace OrvixLogic
