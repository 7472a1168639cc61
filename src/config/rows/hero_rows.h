#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A hero.
class HeroDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int hero_nameid = Column(hero_nameid);
    int hero_descid = Column(hero_descid);
    std::string hero_skill = Column(hero_skill);  ///< A "," list of at least one skill id.
    std::string hero_icon = Column(hero_icon);
    std::string hero_head_icon = Column(hero_head_icon);
};

/// A player level, under its number. The number of rows is the highest level.
class PlayerLevelDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int need_exp = Column(need_exp);              ///< The experience that completes this level.
    int unlock_hero_id = Column(unlock_hero_id);  ///< 0 or less for none.
    int talent_award = Column(talent_award);
};
