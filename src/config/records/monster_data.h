#pragma once

#include <cstdint>
#include <string>

#include "config/config_ui.h"
#include "config/enums/monster_enums.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

class MonsterDataItem;
class MonsterViewEffectDataItem;

/// A monster kind. Its health and coins are base figures, which the level scales.
class MonsterData : public Object {
public:
    explicit MonsterData(const MonsterDataItem& row);

    std::string m_sName() const { return GetTransName(); }
    std::string m_sDesc() const { return GetTransDesc(); }
    std::string desc_health() const { return GetTransHealthStr(); }
    std::string desc_speed() const { return GetTransSpeedStr(); }
    std::string GetTransName() const { return LocalizedText(m_iNameID); }
    std::string GetTransDesc() const { return LocalizedText(m_iDescID); }
    std::string GetTransHealthStr() const { return LocalizedText(m_iHealthDescID); }
    std::string GetTransSpeedStr() const { return LocalizedText(m_iSpeedDescID); }

    std::uint32_t m_iId;
    std::uint32_t m_iNameID;
    std::uint32_t m_iDescID;
    std::uint32_t m_iHealthDescID;
    std::uint32_t m_iSpeedDescID;
    std::string m_sPrefab;
    EMonsterType m_iType;
    EMonsterMotionMode m_iMotionMode;
    float m_fHealth;
    int m_iSharpDefence;  ///< Ten-thousandths, as are the other two.
    int m_iBlastDefence;
    int m_iMagicDefence;
    float m_fMoveSpeed;  ///< World units per second.
    int m_iCoin;
    bool m_bCanShow;
};

/// How the user interface places a monster's model.
class MonsterViewEffectData : public Object {
public:
    explicit MonsterViewEffectData(const MonsterViewEffectDataItem& row);

    std::uint32_t m_iId;
    std::string m_sName;  ///< The model, by which the index finds this.
    Vector3 m_uiPos;
    Vector3 m_uiScale;
};
