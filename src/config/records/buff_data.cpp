/*
 * Builds buff records from table rows: it splits the id, converts the tick time and resolves the
 * listed views. Views are looked up while a BuffData is constructed, so their table must be loaded
 * by then. A bad cell throws out of the constructor and no record results.
 */
#include "config/records/buff_data.h"

#include <fmt/format.h>

#include "config/rows/effect_rows.h"
#include "config/tables/cell_text.h"
#include "config/tables/config_finder.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"

namespace {

// Two decimal digits of the id: 11502 / 100 is group 115, and 11502 % 100 is priority 2.
constexpr std::uint32_t PRIORITIES_PER_GROUP = 100;

/// Pieces that are not numbers are skipped, so an empty cell gives no views.
std::vector<Ref<BuffViewData>> ReadViews(std::string_view ids) {
    std::vector<Ref<BuffViewData>> views;
    for (const std::string& piece : Split(ids, ',')) {
        const auto id = TryParseNumber<int>(piece);
        if (!id) continue;
        const auto view = OrvixStatic::ConfigFinder<BuffViewDataItem>::Find(*id);
        // A number without a view is an error, unlike a piece that is no number.
        if (!view) throw CellError("viewEffects", fmt::format("there is no view {}", *id));
        views.push_back(Make<BuffViewData>(*view));
    }
    return views;
}

}  // namespace

BuffViewData::BuffViewData(const BuffViewDataItem& row)
    : m_iId(row.id), m_eBuffViewType(static_cast<BuffViewType>(row.viewMode)), m_sOneParam(row.oneParams) {}

BuffData::BuffData(const BuffDataItem& row)
    : m_iId(static_cast<int>(row.id / PRIORITIES_PER_GROUP)),
      m_iPriority(static_cast<int>(row.id % PRIORITIES_PER_GROUP)),
      m_eBuffType(static_cast<EBuffType>(row.buff_type)),
      m_eCoverType(static_cast<EBuffCoverType>(row.cover)),
      m_eBuffStatus(static_cast<EBuffStatus>(row.buff_status)),
      m_eDebuffType(static_cast<EDebuffType>(row.buff_param1)),
      m_eGameSpeed(static_cast<EGameSpeed>(row.buff_param2)),
      m_fInterval(FromMilliseconds(row.tick_time)),
      m_iEffectId(row.effect),
      m_buffViewDatas(ReadViews(row.viewEffects)) {
    // An id below 100, such as 42, would give group 0. The views are read before this test, so a
    // missing view is reported first.
    if (m_iId == 0) throw CellError("id", "a buff id needs three digits or more");
}
