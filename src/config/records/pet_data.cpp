/*
 * Copies a pet row into a record, parsing the skills and the passive values into lists. The
 * passive values stay in ten-thousandths, so a user must scale them, and level n is at index n -
 * 1.
 */
#include "config/records/pet_data.h"

#include "config/rows/pet_rows.h"
#include "config/tables/cell_text.h"

PetData::PetData(const PetDataItem& row)
    : ID(row.id),
      m_iPetNameID(row.name_id),
      m_iRace(row.race),
      m_iTowerId(row.tower_id),
      m_iRarity(static_cast<EPetRarity>(row.rarity)),
      m_skillArray(CellText(row.skill_id, "skill_id").List()),
      m_effectType(static_cast<EPetPassiveEffectType>(row.passive_effect)),
      m_iEffectParamsForLevel(CellText(row.passive_params, "passive_params").List()),
      m_iEffectParams1(row.passive_param_1),
      m_iEffectParams2(row.passive_param_2) {}
