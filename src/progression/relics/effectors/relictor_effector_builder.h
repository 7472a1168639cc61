#pragma once

#include "progression/relics/effectors/relictor_effector_base.h"

namespace OrvixLogic {

class AutoCombineManager;
class TowerManager;

/// `BuildBetterTower` raises the tower manager's chance of building a better tower by `effect_params` / 10000 a level;
/// `AutoCombineTime` lengthens every automatic-merge window by `effect_params` seconds a level. Both take the
/// parameter whole.
class RelictorEffector_Builder : public RelictorEffectorBase {
public:
    explicit RelictorEffector_Builder(RelictorData& data);

    /// `effect_params` × the held level, over 10000 for `BuildBetterTower`.
    float GetValue(int level) override;

protected:
    void AddToFigure(float change) override;

private:
    Weak<TowerManager> m_towerManager;
    Weak<AutoCombineManager> m_autoCombineManager;
};

}  // namespace OrvixLogic
