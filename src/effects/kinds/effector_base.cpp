/*
 * Reads an effect's configured parameters for the effect classes, giving 0 where there is no
 * effect data.
 */
#include "effects/kinds/effector_base.h"

#include "config/records/effect_data.h"

namespace OrvixLogic {

namespace {

constexpr float RATIO_UNITS = 10000;

}  // namespace

int EffectorBase::Params1() const {
    return m_data ? m_data->m_iEffectParams1 : 0;
}

int EffectorBase::Unit1() const {
    return m_data ? m_data->m_iEffectUnit1 : 0;
}

int EffectorBase::Params2() const {
    return m_data ? m_data->m_iEffectParams2 : 0;
}

// A parameter of 2500 gives 0.25; a negative one gives a negative fraction.
float EffectorBase::Fraction1() const {
    return static_cast<float>(Params1()) / RATIO_UNITS;
}

}  // namespace OrvixLogic
