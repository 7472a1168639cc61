#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A rune-stone suit. The id has one digit per hole.
class RuneStoneRecipeDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int suit_effect = Column(suit_effect);
    int suit_level = Column(suit_level);  ///< The suit takes two stones more than this.
};

/// A suit effect, under its kind.
class RuneStoneSuitDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    std::string effect = Column(effect);
    int name_id = Column(name_id);
    int desc_id = Column(desc_id);
    std::string effect_param = Column(effect_param);  ///< A "|" list of the effect's values.
};

/// A rune-stone level, under its number. The number of rows is the highest level.
class RuneStoneUpgradeDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int exp_need = Column(exp_need);
    int exp_provide = Column(exp_provide);
    float damage_add = Column(damage_add);  ///< Of a stone of one damage type.
    float all_add = Column(all_add);        ///< Of a stone of every damage type.
};
