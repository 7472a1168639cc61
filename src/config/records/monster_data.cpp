/*
 * Builds two separate records from their rows: a monster's base figures, and the position and
 * scale of a model in the user interface.
 */
#include "config/records/monster_data.h"

#include "config/rows/monster_rows.h"
#include "config/tables/cell_text.h"

namespace {

// Asks for three numbers because the result is indexed from 0 to 2.
Vector3 ReadVector(const CellText& cell) {
    const std::vector<float> axes = cell.First<float>(3);
    return {axes[0], axes[1], axes[2]};
}

}  // namespace

// The defences stay integers in ten-thousandths, while the move speed is converted, so 15000
// becomes 1.5. Only a `canShow` of exactly 1 sets `m_bCanShow`; every other number leaves it
// false.
MonsterData::MonsterData(const MonsterDataItem& row)
    : m_iId(row.id),
      m_iNameID(row.monster_nameId),
      m_iDescID(row.monster_descId),
      m_iHealthDescID(row.health_descId),
      m_iSpeedDescID(row.speed_descId),
      m_sPrefab(row.prefab),
      m_iType(static_cast<EMonsterType>(row.type)),
      m_iMotionMode(static_cast<EMonsterMotionMode>(row.motion_mode)),
      m_fHealth(static_cast<float>(row.health)),
      m_iSharpDefence(row.sharp_defence),
      m_iBlastDefence(row.blast_defence),
      m_iMagicDefence(row.magic_defence),
      m_fMoveSpeed(FromTenThousandths(row.move_speed)),
      m_iCoin(row.coin),
      m_bCanShow(row.canShow == 1) {}

MonsterViewEffectData::MonsterViewEffectData(const MonsterViewEffectDataItem& row)
    : m_iId(row.id),
      m_sName(row.prefab),
      m_uiPos(ReadVector({row.vec, "vec"})),
      m_uiScale(ReadVector({row.scale, "scale"})) {}
