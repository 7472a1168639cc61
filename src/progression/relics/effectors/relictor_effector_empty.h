#pragma once

#include "progression/relics/effectors/relictor_effector_base.h"

namespace OrvixLogic {

/// An effect that the battle does not apply: `RebornSpeedUp`, whose figure (`effect_params` a level, whole) the
/// server and the screens read.
class RelictorEffector_Empty : public RelictorEffectorBase {
public:
    explicit RelictorEffector_Empty(RelictorData& data);

    void Attach([[maybe_unused]] int level) override {}
    void Detach() override {}
};

}  // namespace OrvixLogic
