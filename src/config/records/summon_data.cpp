/*
 * Joins a summon row with the view row that it names. The first gives lifetime, range and effects,
 * the second the model, shown effects and sounds.
 */
#include "config/records/summon_data.h"

#include <fmt/format.h>

#include "config/rows/tower_rows.h"
#include "config/tables/cell_text.h"
#include "config/tables/config_finder.h"

SummonData::SummonData(const SummonDataItem& row)
    : m_id(row.id),
      m_fDuration(FromMilliseconds(row.duration)),
      m_fTriggerRange(FromTenThousandths(row.trigger_range)),
      m_iSummonType(static_cast<ESummonType>(row.summon_type)),
      m_effectIdArray(CellText(row.effect, "effect").List()) {
    const auto view = OrvixStatic::ConfigFinder<SummonViewEffectDataItem>::Find(row.prefabViewId);
    // Has to come before the first use of `view`. The exception leaves the constructor, so every
    // finished record has its view fields filled.
    if (!view) throw CellError("prefabViewId", fmt::format("there is no view {}", row.prefabViewId));
    m_sPrefab = view->prefab;
    m_sHitEffectStr = view->hitEffectStr;
    // Copied unconverted, so this is in milliseconds while `m_fDuration` is in seconds.
    m_iHitEffectTime = view->hitEffectTime;
    m_sOverTimeEffectStr = view->pastEffectStr;
    m_sOverTimeEffectTime = view->pastEffectTime;
    m_iPutSound = view->putSound;
    m_iBoomSound = view->boomSound;
}
