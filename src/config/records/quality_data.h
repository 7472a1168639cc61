#pragma once

#include "platform/core/object.h"

class QualityDataItem;

/// The numbers of one item quality. The module builds these and puts them in `CommonDicConfig`.
class QualityData : public Object {
public:
    explicit QualityData(const QualityDataItem& row);

    int m_iExplodedCount;        ///< Debris from breaking up an item.
    int m_iSynthesisCount;       ///< Debris that making an item costs.
    float m_fQualityAttackCoef;  ///< Scales an item's damage bonus.
    float m_fQualitySetCoef;     ///< The reward for a complete set.
};
