#pragma once

#include "progression/relics/effectors/relictor_effector_base.h"

namespace OrvixLogic {

class GameMapManager;

/// `HelloBetterWorld`: a larger reward for a rebirth, `effect_params` / 10000 a level on the map manager's coefficient.
class RelictorEffector_HelloWorld : public RelictorEffectorBase {
public:
    explicit RelictorEffector_HelloWorld(RelictorData& data);

protected:
    void AddToFigure(float change) override;

private:
    Weak<GameMapManager> m_gameMapManager;
};

}  // namespace OrvixLogic
