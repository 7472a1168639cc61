#pragma once

#include <cstdint>

#include "battle/unit_entity.h"

class EffectData;

namespace OrvixLogic {

/// What applied an effect.
enum class EEffectSourceType : std::uint8_t { TowerHit, TowerCriticalHit, Buff, SummonHit, Skill, Science, Init };

/// One configured effect living on one unit. Each `Attach` applies it once more, and what changes a value adds to a
/// running total, so applications stack; `Detach` takes back everything applied since the last `Detach`.
class IEffector {
public:
    virtual ~IEffector() = default;

    /// The effect; null when the unit is not of the sort that the kind works on.
    virtual Ref<EffectData> Data() const = 0;
    /// `source` is whoever applies it, and may be null.
    virtual void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) = 0;
    virtual void Detach() = 0;
};

/// Makes the effect object of an effect's kind for one unit.
class EffectorFactory {
public:
    /// Null for a kind outside 0 to 26.
    static Ref<IEffector> Spawn(const Ref<EffectData>& data, UnitEntity& target);
};

}  // namespace OrvixLogic
