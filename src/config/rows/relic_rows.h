#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A relic. The ids run from 1 without a gap.
class RelictorDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int relic_nameid = Column(relic_nameid);
    int relic_descid = Column(relic_descid);
    std::string relic_icon = Column(relic_icon);
    int level_coef = Column(level_coef);  ///< Ten-thousandths.
    int damage = Column(damage);          ///< Ten-thousandths.
    int effect = Column(effect);
    int effect_params = Column(effect_params);  ///< Ten-thousandths for the effects that scale by it.
    int level_max = Column(level_max);
    int effect_params1 = Column(effect_params1);
    int effect_params2 = Column(effect_params2);
};

/// A relic breakthrough, under its level.
class RelictorLevelDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int relic_count = Column(relic_count);
    int relic_level = Column(relic_level);  ///< The bound of the relics' levels.
    float additive = Column(additive);
    int upgrade_cost_coef = Column(upgrade_cost_coef);  ///< Ten-thousandths; holds from the row before's bound to this.
};

/// A level of relic research, under its number.
class RelictorResearchDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int condition_stage = Column(condition_stage);
    int condition_level = Column(condition_level);  ///< The breakthrough level required.
    int unlock_count = Column(unlock_count);
    std::string relic_cost = Column(relic_cost);  ///< An unsigned 64-bit number.
    int diamond_cost = Column(diamond_cost);
    int ouput_per_min = Column(ouput_per_min);
    std::string reward_arr = Column(reward_arr);  ///< A "," list; its reader drops empty pieces.
    int reward_essence = Column(reward_essence);
    std::string max_output = Column(max_output);  ///< An unsigned 64-bit number.
};

/// The numbers of an enchant quality. Only the module reads it.
class RelictorEnchantQualityDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    float set_damage = Column(set_damage);
    int weight = Column(weight);
};

/// The ranges of an `ERelictorEnchantType`: three parallel "," lists with one entry per quality, five at most.
class RelictorEnchantValueDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string value_min = Column(value_min);
    std::string value_level = Column(value_level);
    std::string level_max = Column(level_max);
};
