#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A kind of tower item.
class ItemDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int item_weight = Column(item_weight);
    int item_nameID = Column(item_nameID);
    std::string item_icon = Column(item_icon);
    int item_descID = Column(item_descID);
};

/// The numbers of an item quality, under its `EItemQuality`.
class QualityDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int exploded_count = Column(exploded_count);            ///< Debris from breaking up an item.
    int synthesis_count = Column(synthesis_count);          ///< Debris that making an item costs.
    int quality_attack_coef = Column(quality_attack_coef);  ///< Ten-thousandths.
    int quality_set_coef = Column(quality_set_coef);        ///< Ten-thousandths.
};

/// The range of a random item status, under its `EValidRandomStatus`.
class RandomStatusDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int type = Column(type);
    int value_min = Column(value_min);      ///< At status level 1.
    int value_level = Column(value_level);  ///< Added per level.
    int level_max = Column(level_max);
};
