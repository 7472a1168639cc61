#pragma once

#include "config/enums/effect_enums.h"
#include "platform/core/object.h"

class EffectDataItem;

/// A configured effect: whom it reaches, when it fires and what it does. Its kind gives the parameters their meaning.
class EffectData : public Object {
public:
    explicit EffectData(const EffectDataItem& row);

    EEffectTargetType m_eTargetType;
    EEffectTargetRange m_eTargetRange;
    float m_fRangeParams;  ///< The radius for `Range`, in world units.
    EEffectTriggerType m_eTriggerType;
    int m_fTriggerParams;  ///< By trigger: a chance in ten-thousandths, a hit count or milliseconds.
    EEffectType m_eEffectType;
    int m_iEffectParams1;
    int m_iEffectUnit1;  ///< The unit or switch of the first parameter.
    int m_iEffectParams2;
    int m_iEffectUnit2;
};
