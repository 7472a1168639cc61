#include "progression/relics/relictor_data.h"
#include "progression/relics/relictor_effector.h"

namespace OrvixLogic {

Ref<IRelictorEffector> RelictorEffectorFactory::Spawn([[maybe_unused]] RelictorData& data) {
    return nullptr;
}

}  // namespace OrvixLogic
