/*
 * Builds a tower record from two rows. The tower row supplies the statistics and effect lists in
 * the initialisers; the body then looks up the view row by `prefabViewId` and copies the model,
 * effect and sound entries from it.
 */
#include "config/records/tower_data.h"

#include "config/rows/tower_rows.h"
#include "config/tables/cell_text.h"
#include "config/tables/config_finder.h"

// A `crit_damage` of 5000 becomes 0.5, so a critical hit multiplies by 1.5. `m_fAttackParams` and
// `m_fBulletParams` are integers despite their prefix and stay raw, because the attack or motion
// mode decides their unit.
TowerData::TowerData(const TowerDataItem& row)
    : ID(static_cast<int>(row.id)),
      m_iNameID(row.tower_nameId),
      m_iDescID(row.descId),
      m_iClass(row.tower_class),
      m_iOrder(row.tower_order),
      m_iPriority(row.tower_priority),
      m_fDamage(static_cast<float>(row.damage)),
      m_fRange(FromTenThousandths(row.range)),
      m_fCritChance(FromTenThousandths(row.crit_chance)),
      m_fCritDamage(FromTenThousandths(row.crit_damage)),
      m_fCooldown(FromMilliseconds(row.cooldown)),
      m_eAttackMode(static_cast<ETowerAttackMode>(row.attack_mode)),
      m_fAttackParams(row.attack_params),
      m_iDamageCount(row.damage_count),
      m_eDamageType(static_cast<EDamageType>(row.damage_type)),
      m_fRotateSpeed(FromTenThousandths(row.rotate_speed)),
      m_eBulletMotionMode(static_cast<EBulletMotionMode>(row.bullet_motion_mode)),
      m_fBulletParams(row.bullet_params),
      m_sBulletRotateSpeed(FromTenThousandths(row.bullet_rotateSpeed)),
      m_effectIdArray(CellText(row.effect_id, "effect_id").List()),
      m_myEffectIdArray(CellText(row.myeffect_id, "myeffect_id").List()),
      m_iViewDamage(row.view_damage),
      m_iViewDurativeDamage(row.view_durative_damage),
      m_viewEffectIdArray(CellText(row.view_effect_id, "view_effect_id").List()) {
    const auto view = OrvixStatic::ConfigFinder<TowerViewEffectDataItem>::Find(row.prefabViewId);
    // Unlike a summon, a tower may lack a view. The statistics are complete by now, so the record
    // can still be used for its numbers.
    if (!view) return;
    m_sPrefab = view->prefab;
    selfEffect_prefabStr = view->selfEffect_prefabStr;
    shootEffect_prefabStr = view->shootEffect_prefabStr;
    persistAttackEffect_prefabStr = view->persistAttackEffect_prefabStr;
    attackMonsterEffect_prefabStr = view->attackMonsterEffect_prefabStr;
    onAttackedEffect_prefabStr = view->onAttackedEffect_prefabStr;
    m_iShootSound = view->shootSound;
    m_iPersistSound = view->persistSound;
    m_iAttackSound = view->attackSound;
    // The row spells this member `onAattackSound`, and the name here must match it.
    m_iOnMonsterAttackSound = view->onAattackSound;
}
