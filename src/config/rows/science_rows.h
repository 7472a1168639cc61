#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A node of the science tree. `ScienceData` says what the values mean.
class ScienceDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int science_nameid = Column(science_nameid);
    int science_descid = Column(science_descid);
    std::string science_icon = Column(science_icon);
    int science_type = Column(science_type);
    int need_science_id = Column(need_science_id);
    int need_science_level = Column(need_science_level);
    int condition = Column(condition);
    int condition_params = Column(condition_params);
    std::string need_exp_for_level = Column(need_exp_for_level);  ///< A "," list.
    int effect_type = Column(effect_type);
    int effect_params1 = Column(effect_params1);
    int effect_params2 = Column(effect_params2);
    std::string effect_paramfor_level = Column(effect_paramfor_level);  ///< Up to two "," lists, with "|" between.
    std::string effect_desc_for_level = Column(effect_desc_for_level);  ///< Up to two "," lists, with "|" between.
};
