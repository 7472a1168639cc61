/*
 * Converts an effect's row into typed fields.
 */
#include "config/records/effect_data.h"

#include "config/rows/effect_rows.h"
#include "config/tables/cell_text.h"

// Only the range is scaled, so 15000 becomes 1.5. The trigger's number stays raw, because its unit
// depends on the trigger type.
EffectData::EffectData(const EffectDataItem& row)
    : m_eTargetType(static_cast<EEffectTargetType>(row.target_type)),
      m_eTargetRange(static_cast<EEffectTargetRange>(row.target_range)),
      m_fRangeParams(FromTenThousandths(row.range_params)),
      m_eTriggerType(static_cast<EEffectTriggerType>(row.trigger_type)),
      m_fTriggerParams(row.trigger_params),
      m_eEffectType(static_cast<EEffectType>(row.effect_type)),
      m_iEffectParams1(row.effect_params1),
      m_iEffectUnit1(row.effect_unit1),
      m_iEffectParams2(row.effect_params2),
      m_iEffectUnit2(row.effect_unit2) {}
