#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_ui.h"
#include "config/enums/damage_type.h"
#include "config/enums/tower_enums.h"
#include "platform/core/object.h"

class TowerDataItem;

/// A tower kind: its base statistics, how it attacks, and the names of what shows it. Without a view row the names are
/// empty and the sound ids 0, which means no sound.
class TowerData : public Object {
public:
    explicit TowerData(const TowerDataItem& row);

    std::string m_sName() const { return LocalizedText(m_iNameID); }
    std::string m_sDesc() const { return LocalizedText(m_iDescID); }

    int ID;  ///< Also the id of every tower unit of this kind.
    std::uint32_t m_iNameID;
    std::uint32_t m_iDescID;
    std::string m_sPrefab;
    int m_iClass;         ///< An `ETowerType`.
    int m_iOrder;         ///< The tier within the class.
    int m_iPriority;      ///< The variant within the tier. A pet's tower has order and priority 0.
    float m_fDamage;      ///< Of one shot, before the builder level.
    float m_fRange;       ///< World units.
    float m_fCritChance;  ///< 0 to 1.
    float m_fCritDamage;  ///< A critical hit multiplies by 1 + this.
    float m_fCooldown;    ///< Seconds between attacks.
    ETowerAttackMode m_eAttackMode;
    int m_fAttackParams;  ///< By mode: a radius or length in ten-thousandths, a chain count or a summon id.
    int m_iDamageCount;   ///< Targets of one attack.
    EDamageType m_eDamageType;
    float m_fRotateSpeed;  ///< Turning factor per second.
    EBulletMotionMode m_eBulletMotionMode;
    int m_fBulletParams;  ///< Speed in ten-thousandths; for `Delay`, milliseconds of flight.
    float m_sBulletRotateSpeed;
    std::vector<int> m_effectIdArray;    ///< Applied by each hit.
    std::vector<int> m_myEffectIdArray;  ///< Put on the tower itself.
    int m_iViewDamage;                   ///< This and the next two are for the module's screens.
    int m_iViewDurativeDamage;
    std::vector<int> m_viewEffectIdArray;
    std::string selfEffect_prefabStr;           ///< On the tower itself.
    std::string shootEffect_prefabStr;          ///< The shot.
    std::string persistAttackEffect_prefabStr;  ///< While an attack lasts.
    std::string attackMonsterEffect_prefabStr;  ///< Where the shot strikes.
    std::string onAttackedEffect_prefabStr;     ///< At the hit point of a damaged monster.
    int m_iShootSound = 0;
    int m_iPersistSound = 0;  ///< Loops while an attack lasts.
    int m_iAttackSound = 0;
    int m_iOnMonsterAttackSound = 0;
};
