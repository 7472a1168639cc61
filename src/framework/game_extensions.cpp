/*
 * Converts between item stats and tower stats, and holds small checks on stats and vectors. The
 * two enumerations differ by one entry, so a mapping is a range test and a shift by one. Nothing
 * here keeps state.
 */
#include "framework/game_extensions.h"

#include "platform/core/numbers.h"

// The two enumerations list the same stats in the same order, except that no item rolls `DamageCount`.

ETowerAdditiveStatus GameExtensions::Remap(EValidRandomStatus status) {
    using enum EValidRandomStatus;
    if (status < Damage || status > Repeat) return ETowerAdditiveStatus::Invalid;
    // `DamageCount` stands just after `Cooldown`, so later stats move up by one. The reverse
    // overload takes the one off again.
    return static_cast<ETowerAdditiveStatus>(static_cast<int>(status) + (status > Cooldown ? 1 : 0));
}

EValidRandomStatus GameExtensions::Remap(ETowerAdditiveStatus status) {
    using enum ETowerAdditiveStatus;
    if (status < DamagePercent || status > RepeatChance || status == DamageCount) return EValidRandomStatus::Invalid;
    return static_cast<EValidRandomStatus>(static_cast<int>(status) - (status > DamageCount ? 1 : 0));
}

ETowerAdditiveStatus GameExtensions::Remap(int serverStatus) {
    // The number is not checked here; the range test turns an unknown one into `Invalid`.
    return Remap(static_cast<EValidRandomStatus>(serverStatus));
}

bool GameExtensions::IsInt(ETowerAdditiveStatus status) {
    using enum ETowerAdditiveStatus;
    return status == DamageCount || status == SharpPenetration || status == BlastPenetration ||
           status == MagicPenetration;
}

Value GameExtensions::ToValue(Vector2 vec) {
    // Only the exponent is rounded: 2.5 gives 2, and 3.5 gives 4.
    return {vec.x, RoundHalfEven(vec.y)};
}

bool GameExtensions::Contains(Vector2 bound, float v) {
    return bound.x <= v && v <= bound.y;
}
