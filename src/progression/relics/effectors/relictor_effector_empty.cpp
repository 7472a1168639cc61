/*
 * Leaves the figures to the base, since attaching does nothing.
 */
#include "progression/relics/effectors/relictor_effector_empty.h"

namespace OrvixLogic {

RelictorEffector_Empty::RelictorEffector_Empty(RelictorData& data) : RelictorEffectorBase(data, true) {}

}  // namespace OrvixLogic
