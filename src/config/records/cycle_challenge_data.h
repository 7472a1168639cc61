#pragma once

#include <cstdint>
#include <string>

#include "config/config_ui.h"
#include "config/enums/skill_enums.h"
#include "platform/core/object.h"

class CycleChallengeSkillDataItem;
class CycleChallengeBuffDataItem;

/// A skill that can be drawn in a cycle challenge. The cycle-skill manager builds these.
class CycleSkillData : public Object {
public:
    explicit CycleSkillData(const CycleChallengeSkillDataItem& row);

    std::uint32_t ID() const { return m_id; }

    std::string m_sSkillName() const { return GetTransName(); }
    std::string m_sSkillDesc() const { return GetTransDesc(); }
    std::string GetTransName() const { return LocalizedText(m_iSkillNameID); }
    std::string GetTransDesc() const { return LocalizedText(m_iSkillDesId); }

    std::uint32_t m_iSkillNameID;
    std::uint32_t m_iSkillDesId;
    std::string m_sSkillIcon;
    ECycleSkillEffectType m_iSkillType;
    int m_iSkillMaxLevel;
    std::string m_sSkillLevelParams;  ///< Left as text for the skill to read.

private:
    std::uint32_t m_id;
};

/// A buff that a cycle-challenge map carries.
class CycleBuffData : public Object {
public:
    explicit CycleBuffData(const CycleChallengeBuffDataItem& row);

    std::uint32_t ID() const { return m_id; }

    std::string m_sBuffName() const { return GetTransName(); }
    std::string GetTransName() const { return LocalizedText(m_iBuffNameId); }

    std::uint32_t m_iBuffNameId;

private:
    std::uint32_t m_id;
};
