#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// An effect. `EffectData` says what the values mean.
class EffectDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int target_type = Column(target_type);
    int target_range = Column(target_range);
    int range_params = Column(range_params);  ///< Ten-thousandths.
    int trigger_type = Column(trigger_type);
    int trigger_params = Column(trigger_params);
    int effect_type = Column(effect_type);
    int effect_params1 = Column(effect_params1);
    int effect_unit1 = Column(effect_unit1);
    int effect_params2 = Column(effect_params2);
    int effect_unit2 = Column(effect_unit2);
};

/// A buff. The id is its group followed by two digits of priority.
class BuffDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int buff_type = Column(buff_type);
    int cover = Column(cover);
    int tick_time = Column(tick_time);  ///< Milliseconds.
    int effect = Column(effect);
    std::string viewEffects = Column(viewEffects);  ///< A "," list of `BuffViewDataItem` ids.
    int buff_status = Column(buff_status);
    int buff_param1 = Column(buff_param1);  ///< An `EDebuffType`.
    int buff_param2 = Column(buff_param2);  ///< An `EGameSpeed`.
};

/// One way in which a buff shows.
class BuffViewDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int viewMode = Column(viewMode);
    std::string oneParams = Column(oneParams);
};
