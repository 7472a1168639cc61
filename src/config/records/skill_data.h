#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_ui.h"
#include "config/enums/skill_enums.h"
#include "platform/core/object.h"

class SkillDataItem;

/// A skill of a pet or hero. Its kind and sign give the parameters their meaning.
class SkillData : public Object {
public:
    explicit SkillData(const SkillDataItem& row);

    std::string m_skillName() const { return GetTransName(); }
    std::string m_skillDesc() const { return GetTransDesc(); }
    std::string GetTransName() const { return LocalizedText(m_iSkillNameID); }
    std::string GetTransDesc() const { return LocalizedText(m_iSkillDescID); }

    std::uint32_t m_iId;
    std::uint32_t m_iSkillNameID;
    std::uint32_t m_iSkillDescID;
    std::string m_skillIcon;
    ESkillType m_eSkillType;
    float m_fDelay;     ///< Seconds from the cast to the effect.
    float m_fCooldown;  ///< Seconds.
    ESkillSpellTarget m_eSpellTarget;
    int m_iSpellTargetType;  ///< Narrows the targets down.
    float m_fSpellRange;     ///< A radius in world units.
    int m_iSkillParams1;
    int m_iSkillParams2;
    int m_iSkillParams3;
    ESkillSign m_iSkillSign;
    std::vector<int> m_effectIdArray;
    std::string m_effectStr;           ///< Shown on the caster.
    std::string m_sOnSetEntityEffect;  ///< Shown on each unit that it reaches.
};
