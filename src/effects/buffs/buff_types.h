#pragma once

#include <cstdint>

namespace OrvixLogic {

/// Why a buff left its unit, or was detached in place.
enum class EBuffDetachType : std::int32_t { Expired, HighPriorityReplaced, SamePriorityReplaced, Manual };

/// A kind of debuff that the debuff mask shows: kind v is bit 1 << (v + 1).
enum class EMonsterDebuffType : std::int32_t { Slow, Stun, Visible, NoHeal, Vulnerable, Freeze };

}  // namespace OrvixLogic
