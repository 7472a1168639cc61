#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A skill of a pet or hero. `SkillData` says what the values mean.
class SkillDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int skill_nameid = Column(skill_nameid);
    int skill_descid = Column(skill_descid);
    std::string skill_icon = Column(skill_icon);
    int skill_type = Column(skill_type);
    int skill_delay = Column(skill_delay);  ///< Milliseconds.
    int cooldown = Column(cooldown);        ///< Milliseconds.
    int spell_target = Column(spell_target);
    int spell_target_type = Column(spell_target_type);
    int spell_range = Column(spell_range);  ///< Ten-thousandths.
    int skill_sign = Column(skill_sign);
    int skill_params1 = Column(skill_params1);
    int skill_params2 = Column(skill_params2);
    int skill_params3 = Column(skill_params3);
    std::string effect_list = Column(effect_list);  ///< A "," list.
    std::string heroEffect_name = Column(heroEffect_name);
    std::string onSetEntity_effect = Column(onSetEntity_effect);
};

/// A skill of the cycle challenge.
class CycleChallengeSkillDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int skill_nameid = Column(skill_nameid);
    int skill_descid = Column(skill_descid);
    std::string skill_icon = Column(skill_icon);
    int skill_type = Column(skill_type);
    int skill_level = Column(skill_level);  ///< The highest level.
    /// Levels are separated by ";", the values of one level by ",".
    std::string skill_paramfor_level = Column(skill_paramfor_level);
};

/// A buff that a cycle-challenge map carries.
class CycleChallengeBuffDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int Buff_nameid = Column(Buff_nameid);
};
