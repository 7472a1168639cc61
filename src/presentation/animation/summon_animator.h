#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ordered_map.h"
#include "presentation/animation/unit_animator_component.h"

namespace OrvixLogic {

enum class SummonAnim : std::int32_t { Boom, Hide };

/// The animations of a summon: its blast and its going when its time runs out.
class SummonAnimator : public UnitAnimatorComponent {
public:
    SummonAnimator();

    /// An unknown value is logged and skipped.
    void TrySetAnimation(SummonAnim anim);

private:
    OrderedMap<SummonAnim, std::string> m_summonTypeDic;
};

}  // namespace OrvixLogic
