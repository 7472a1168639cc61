#pragma once

#include <array>

#include "config/enums/item_enums.h"
#include "framework/enums/additive_status.h"
#include "platform/core/object.h"

class RandomStatusDataItem;
class RelictorEnchantValueDataItem;

/// The values that one random status of an item can take, from its first level to its last.
class RandomStatusData : public Object {
public:
    explicit RandomStatusData(RandomStatusDataItem& row);

    Ref<RandomStatusDataItem> m_raw;
    EValidRandomStatus m_prop;
    EItemStatusType m_type;
    int m_iValueMin;
    int m_iValueMax;
};

/// The values that one kind of relic enchant can take, by quality. Qualities that the row leaves out have 0.
class EnchantValueData : public Object {
public:
    explicit EnchantValueData(const RelictorEnchantValueDataItem& row);

    std::array<int, 5> m_valueMin = {};
    std::array<int, 5> m_valueMax = {};
};
