/*
 * Works out the values at the first and last level for item statuses and relic enchants. Both
 * kinds of row give a start, a step and a last level, which `ValueAtLevel` combines.
 */
#include "config/records/status_ranges.h"

#include "config/rows/item_rows.h"
#include "config/rows/relic_rows.h"
#include "config/tables/cell_text.h"
#include "platform/core/numbers.h"

namespace {

// Level 1 adds no step: a start of 100 and a step of 20 give 100 + 20 * 4 = 180 at level 5.
int ValueAtLevel(int atLevelOne, int step, int level) {
    return WrappingAdd(atLevelOne, WrappingMultiply(step, WrappingSubtract(level, 1)));
}

}  // namespace

RandomStatusData::RandomStatusData(RandomStatusDataItem& row)
    : m_raw(Share(&row)),
      m_prop(static_cast<EValidRandomStatus>(row.id)),
      m_type(static_cast<EItemStatusType>(row.type)),
      m_iValueMin(row.value_min),
      m_iValueMax(ValueAtLevel(row.value_min, row.value_level, row.level_max)) {}

EnchantValueData::EnchantValueData(const RelictorEnchantValueDataItem& row) {
    const std::vector<int> minima = CellText(row.value_min, "value_min").RequiredList();
    // Must precede the loop, which would otherwise write past the end of the fixed arrays.
    if (minima.size() > m_valueMin.size()) throw CellError("value_min", "there are more entries than qualities");
    // The minima set the count, so the steps and levels are asked for as many entries, index for
    // index.
    const std::vector<int> steps = CellText(row.value_level, "value_level").First(minima.size());
    const std::vector<int> levels = CellText(row.level_max, "level_max").First(minima.size());
    for (std::size_t i = 0; i < minima.size(); ++i) {
        m_valueMin[i] = minima[i];
        m_valueMax[i] = ValueAtLevel(minima[i], steps[i], levels[i]);
    }
}
