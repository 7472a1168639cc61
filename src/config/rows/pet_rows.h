#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A pet. `PetData` says what the values mean.
class PetDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int name_id = Column(name_id);
    int race = Column(race);
    int tower_id = Column(tower_id);
    int rarity = Column(rarity);
    std::string skill_id = Column(skill_id);  ///< A "," list.
    int passive_effect = Column(passive_effect);
    std::string passive_params = Column(passive_params);  ///< A "," list of ten-thousandths, one per pet level.
    int passive_param_1 = Column(passive_param_1);
    int passive_param_2 = Column(passive_param_2);
};

/// The cards that a pet of each rarity needs to leave the level that is the id.
class RarityResItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int rarity_1 = Column(rarity_1);
    int rarity_2 = Column(rarity_2);
    int rarity_3 = Column(rarity_3);
    int rarity_4 = Column(rarity_4);
};
