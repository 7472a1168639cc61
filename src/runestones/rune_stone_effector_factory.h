#pragma once

#include "config/enums/damage_type.h"
#include "runestones/rune_stone_suit.h"

namespace OrvixLogic {

/// Makes the suit effect of a type from its suit row.
class RuneStoneEffectorFactory {
public:
    /// None, with a log line, for a type outside 1 to 37, a type without a suit row or without a class yet, and a
    /// suit that cannot use its row.
    static Ref<IRuneStoneEffector> Spawn(ERuneStoneEffectType type);
};

/// Makes one suit class from its row; `rune_stone_suit_table.cpp` names one per effect type.
using SuitMaker = Ref<RuneStoneSuit> (*)(const SuitRow& row);

/// The maker of the type's class, null when it has none.
SuitMaker SuitMakerOf(ERuneStoneEffectType type);

template <class Suit>
Ref<RuneStoneSuit> MakeSuit(const SuitRow& row) {
    return Make<Suit>(row);
}

/// For the classes that serve one type per damage type: the damage type comes first.
template <class Suit, EDamageType DAMAGE_TYPE>
Ref<RuneStoneSuit> MakeSuitOf(const SuitRow& row) {
    return Make<Suit>(DAMAGE_TYPE, row);
}

}  // namespace OrvixLogic
