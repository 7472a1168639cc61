#pragma once

#include "progression/relics/effectors/relictor_effector_base.h"

namespace OrvixLogic {

class ResourceManager;

/// The economy's relic effects, each `effect_params` / 10000 a level: a cheaper build price (`BuildPriceIncomeCoef`),
/// more relic income (`RelicIncomeCoef`), more coins per kill of every monster, of normal and strong monsters or of
/// bosses. `OfflineCoinIncomeCoef` changes nothing in the battle: the server pays the offline coins, and the screens
/// read its figure.
class RelictorEffector_Resource : public RelictorEffectorBase {
public:
    explicit RelictorEffector_Resource(RelictorData& data);

protected:
    void AddToFigure(float change) override;

private:
    Weak<ResourceManager> m_resourceManager;
};

}  // namespace OrvixLogic
