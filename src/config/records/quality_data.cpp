/*
 * Copies one quality row, keeping the debris counts whole and scaling both coefficients, so 12500
 * is held as 1.25.
 */
#include "config/records/quality_data.h"

#include "config/rows/item_rows.h"
#include "config/tables/cell_text.h"

QualityData::QualityData(const QualityDataItem& row)
    : m_iExplodedCount(row.exploded_count),
      m_iSynthesisCount(row.synthesis_count),
      m_fQualityAttackCoef(FromTenThousandths(row.quality_attack_coef)),
      m_fQualitySetCoef(FromTenThousandths(row.quality_set_coef)) {}
