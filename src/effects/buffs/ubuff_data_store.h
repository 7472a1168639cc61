#pragma once

#include "battle/unit_entity.h"
#include "config/enums/buff_enums.h"
#include "platform/core/object.h"

class BuffData;
class EffectData;

namespace OrvixLogic {

class IBuffEffectCallback;

/// One buff on one unit, as the unit's buff controller keeps it, hands it out and tells its listeners of it.
/// Callers may shorten or set `m_fRemainTime` (skills, a monster's hard-control attenuation).
class UBuffDataStore : public Object {
public:
    EBuffStatus m_eBuffStatus = EBuffStatus::OneOff;  ///< The buff's, when the instance was made.
    Ref<UnitEntity> m_source;             ///< Who attached or last refreshed it; may be null or the skill doll.
    Ref<BuffData> m_buffData;             ///< The buff the instance was made from.
    Ref<EffectData> m_effectData;         ///< The buff's effect, or null.
    Ref<IBuffEffectCallback> m_callback;  ///< The owner hook given with the attach, or null.
    bool m_bIsAttached = false;           ///< While the effect and the hook are applied.
    float m_fRemainTime = 0;              ///< Seconds; counts down only while `m_fDurationTime` is above 0.
    float m_fDurationTime = 0;            ///< Seconds given at the attach or refresh; 0 or less never expires.
    float m_fIntervalTimer = 0;           ///< Seconds until the next repeat.
};

}  // namespace OrvixLogic
