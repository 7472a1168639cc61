/*
 * Computes an item's damage bonus from its level and the numbers of its quality, which are looked
 * up in the shared configuration at each call.
 */
#include "progression/inventory/item_data.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/records/quality_data.h"
#include "config/rows/item_rows.h"

namespace OrvixLogic {

ItemData::ItemData(std::uint64_t uid, Ref<ItemDataItem> rawItem, int level, EItemQuality quality,
                   std::vector<Ref<ItemRandomStatus>> statusList)
    : UID(uid),
      m_rawItem(std::move(rawItem)),
      m_eQuality(quality),
      m_statusList(std::move(statusList)),
      m_iLevel(level) {}

void ItemData::SetLevel(int level) {
    m_iLevel = level;
}

float ItemData::GetDamage(int level) const {
    return GetDamage(level, m_eQuality);
}

// With the coefficient at 0.05, level 10 and a quality coefficient of 2 give 0.05 × 10 × 2 = 1.0,
// a bonus of 100%.
float ItemData::GetDamage(int level, EItemQuality quality) {
    return CommonConfig::s_itemAttackAdditiveCoef * static_cast<float>(level) *
           QualityNumbers(quality).m_fQualityAttackCoef;
}

// The caller gets a reference to the shared record and does not own it.
const QualityData& ItemData::QualityNumbers(EItemQuality quality) {
    const Ref<CommonDicConfig::UQualityDataCache> cache =
        CommonDicConfig::Instance().GetQualityDataCache(static_cast<int>(quality));
    if (!cache->m_qualityData) {
        throw std::runtime_error(fmt::format("item quality {} has no numbers", static_cast<int>(quality)));
    }
    return *cache->m_qualityData;
}

// Compares ids, not row objects, so two separate rows with the same id count as one kind.
bool ItemData::IsKind(const ItemDataItem* kind) const {
    return kind && m_rawItem && m_rawItem->id == kind->id;
}

}  // namespace OrvixLogic
