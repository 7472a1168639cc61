#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/enums/tower_enums.h"
#include "platform/core/object.h"

class SummonDataItem;

/// A kind of summon, which a tower of the `Call` mode places on the path.
class SummonData : public Object {
public:
    /// Throws when the view row is missing.
    explicit SummonData(const SummonDataItem& row);

    std::uint32_t m_id;
    std::string m_sPrefab;
    float m_fDuration;      ///< Lifetime in seconds.
    float m_fTriggerRange;  ///< A monster this near sets it off.
    ESummonType m_iSummonType;
    std::vector<int> m_effectIdArray;  ///< Applied when it goes off.
    std::string m_sHitEffectStr;       ///< Shown when it goes off.
    int m_iHitEffectTime = 0;          ///< Milliseconds.
    std::string m_sOverTimeEffectStr;  ///< Shown when its time runs out.
    int m_sOverTimeEffectTime = 0;     ///< Milliseconds.
    int m_iPutSound = 0;
    int m_iBoomSound = 0;
};
