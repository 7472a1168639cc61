/*
 * Builds a skill record from its row, casting the kinds to enumerations, parsing the effect ids
 * into a list and converting times and range to the units that the game uses.
 */
#include "config/records/skill_data.h"

#include "config/rows/skill_rows.h"
#include "config/tables/cell_text.h"

// A cooldown of 1500 is held as 1.5 seconds and a range of 25000 as 2.5 units. The three
// parameters stay raw, since their meaning depends on the skill's kind and sign.
SkillData::SkillData(const SkillDataItem& row)
    : m_iId(row.id),
      m_iSkillNameID(row.skill_nameid),
      m_iSkillDescID(row.skill_descid),
      m_skillIcon(row.skill_icon),
      m_eSkillType(static_cast<ESkillType>(row.skill_type)),
      m_fDelay(FromMilliseconds(row.skill_delay)),
      m_fCooldown(FromMilliseconds(row.cooldown)),
      m_eSpellTarget(static_cast<ESkillSpellTarget>(row.spell_target)),
      m_iSpellTargetType(row.spell_target_type),
      m_fSpellRange(FromTenThousandths(row.spell_range)),
      m_iSkillParams1(row.skill_params1),
      m_iSkillParams2(row.skill_params2),
      m_iSkillParams3(row.skill_params3),
      m_iSkillSign(static_cast<ESkillSign>(row.skill_sign)),
      m_effectIdArray(CellText(row.effect_list, "effect_list").List()),
      m_effectStr(row.heroEffect_name),
      m_sOnSetEntityEffect(row.onSetEntity_effect) {}
