#pragma once

#include <cstdint>
#include <vector>

#include "config/enums/item_enums.h"
#include "framework/enums/additive_status.h"
#include "platform/core/object.h"

class ItemDataItem;
class QualityData;

namespace OrvixLogic {

/// One random stat of a tower item: the tower stat it raises and by how much.
class ItemRandomStatus : public Object {
public:
    ETowerAdditiveStatus m_prop = ETowerAdditiveStatus::Invalid;
    EItemStatusType m_type = EItemStatusType::Normal;
    /// In the stat's unit: a fraction for percentages and chances, a whole number for the penetrations.
    float m_value = 0;
};

/// One tower item that the player owns. The server holds it; the inventory keeps this copy under `UID`, one object per
/// uid, so two items are the same item only as the same object.
class ItemData : public Object {
public:
    ItemData(std::uint64_t uid, Ref<ItemDataItem> rawItem, int level, EItemQuality quality,
             std::vector<Ref<ItemRandomStatus>> statusList);

    int CurrentLevel() const { return m_iLevel; }
    void SetLevel(int level);

    /// The damage bonus of this item at `level`, as a fraction.
    float GetDamage(int level) const;
    /// 0.05 (`CommonConfig::s_itemAttackAdditiveCoef`) × level × the quality's attack coefficient. Throws for a
    /// quality that has no record.
    static float GetDamage(int level, EItemQuality quality);

    /// The numbers of a quality. Throws for one that has none.
    static const QualityData& QualityNumbers(EItemQuality quality);

    /// Whether both are of one item kind; never for an item without kind.
    bool IsKind(const ItemDataItem* kind) const;

    std::uint64_t UID;
    Ref<ItemDataItem> m_rawItem;  ///< Null when the item table has no row for the server's kind.
    bool m_bUpQuality = false;    ///< The server's up-quality flag; for the module's screens.
    EItemQuality m_eQuality;
    std::vector<Ref<ItemRandomStatus>> m_statusList;

private:
    int m_iLevel;
};

}  // namespace OrvixLogic
