/*
 * Copies the rows of cycle-challenge skills and buffs into records, which keep text ids instead of
 * texts, so a name is looked up anew at each call.
 */
#include "config/records/cycle_challenge_data.h"

#include "config/rows/skill_rows.h"

CycleSkillData::CycleSkillData(const CycleChallengeSkillDataItem& row)
    : m_iSkillNameID(row.skill_nameid),
      m_iSkillDesId(row.skill_descid),
      m_sSkillIcon(row.skill_icon),
      m_iSkillType(static_cast<ECycleSkillEffectType>(row.skill_type)),
      m_iSkillMaxLevel(row.skill_level),
      m_sSkillLevelParams(row.skill_paramfor_level),
      m_id(row.id) {}

CycleBuffData::CycleBuffData(const CycleChallengeBuffDataItem& row) : m_iBuffNameId(row.Buff_nameid), m_id(row.id) {}
