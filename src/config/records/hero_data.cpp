/*
 * Copies a hero row into a record, parsing only the skill cell and keeping the name and
 * description as text ids.
 */
#include "config/records/hero_data.h"

#include "config/rows/hero_rows.h"
#include "config/tables/cell_text.h"

HeroData::HeroData(const HeroDataItem& row)
    : ID(row.id),
      m_iHeroNameID(row.hero_nameid),
      m_iHeroDescID(row.hero_descid),
      m_skillArray(CellText(row.hero_skill, "hero_skill").RequiredList()),
      m_sHeroIcon(row.hero_icon),
      m_sHeroHeadIcon(row.hero_head_icon) {}
