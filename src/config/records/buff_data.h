#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/enums/buff_enums.h"
#include "platform/core/object.h"

class BuffViewDataItem;
class BuffDataItem;

/// One way in which a buff shows on its unit.
class BuffViewData : public Object {
public:
    explicit BuffViewData(const BuffViewDataItem& row);

    std::uint32_t m_iId;
    BuffViewType m_eBuffViewType;
    std::string m_sOneParam;  ///< By kind: a material, a colour, an effect or a model.
};

/// A timed buff. The row's id holds two numbers: 11502 is priority 2 in group 115.
class BuffData : public Object {
public:
    explicit BuffData(const BuffDataItem& row);

    int m_iId;  ///< The group.
    int m_iPriority;
    EBuffType m_eBuffType;
    EBuffCoverType m_eCoverType;
    EBuffStatus m_eBuffStatus;
    EDebuffType m_eDebuffType;
    EGameSpeed m_eGameSpeed;
    float m_fInterval;  ///< Seconds between two applications of its effect.
    int m_iEffectId;    ///< 0 for none.
    std::vector<Ref<BuffViewData>> m_buffViewDatas;
};
