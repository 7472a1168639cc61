#pragma once

#include <cstdint>

#include "platform/core/object.h"

namespace OrvixLogic {

class TowerAdditive;

// What the pets read and raise of their neighbours that this folder does not know. The relic manager implements it
// under the same names as in its own interface; the pets find it among the login's managers
// (`GameManager::FindManager`) and go without it when a login lacks it: no relic record, no relic amplifier.

/// Who multiplies the damage of relics, by relic.
enum class ERelictorAmplifySource : std::int32_t { RelictorEffector, PetEffector };

/// The relics' part: the pets' bonus record and the relics' damage amplifiers.
class IPetRelics {
public:
    virtual ~IPetRelics() = default;

    /// The relics' bonus record of the battle pet.
    virtual Ref<TowerAdditive> GetPetAdditive() = 0;
    /// By relic id; id 0 stands for every relic. 0 when not set.
    virtual float GetDamageAmplify(ERelictorAmplifySource source, int relicId) const = 0;
    /// Recomputes the relics' damage bonus.
    virtual void SetDamageAmplify(ERelictorAmplifySource source, int relicId, float value) = 0;
};

}  // namespace OrvixLogic
