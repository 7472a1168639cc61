#pragma once

#include "effects/effectors/effector.h"

namespace OrvixLogic {

/// What every effect kind shares: the effect, kept only when the unit is of the kind's sort.
class EffectorBase : public Object, public IEffector {
public:
    Ref<EffectData> Data() const override { return m_data; }

protected:
    /// The effect's first and second parameters and the first one's unit.
    int Params1() const;
    int Unit1() const;
    int Params2() const;
    /// The first parameter as a fraction: over 10000.
    float Fraction1() const;

    Ref<EffectData> m_data;
};

}  // namespace OrvixLogic
