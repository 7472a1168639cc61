/*
 * Builds the battle object of a suit effect through four gates: the type's number, its suit row,
 * its maker and the finished suit's own check. Failure at any gate gives null, so callers have to
 * test the result.
 */
#include "runestones/rune_stone_effector_factory.h"

#include <fmt/format.h>

#include "config/rows/rune_stone_rows.h"
#include "config/tables/config_finder.h"
#include "framework/logging/odebug.h"

namespace OrvixLogic {

Ref<IRuneStoneEffector> RuneStoneEffectorFactory::Spawn(ERuneStoneEffectType type) {
    const int number = static_cast<int>(type);
    if (number < FIRST_RUNE_STONE_EFFECT || number > LAST_RUNE_STONE_EFFECT) {
        ODebug::LogError(fmt::format("no rune-stone suit effect has the type {}", number));
        return nullptr;
    }
    const auto row = OrvixStatic::ConfigFinder<RuneStoneSuitDataItem>::Find(static_cast<std::uint32_t>(number));
    if (!row) {
        ODebug::LogError(
            fmt::format("the rune-stone suit table has no row {} ({})", number, RuneStoneEffectName(type)));
        return nullptr;
    }
    const SuitMaker maker = SuitMakerOf(type);
    if (!maker) {
        ODebug::LogError(
            fmt::format("the rune-stone suit effect {} ({}) is not built yet", number, RuneStoneEffectName(type)));
        return nullptr;
    }
    const Ref<RuneStoneSuit> suit = maker({type, row->effect_param, row->effect});
    // A suit can be built and still turn its row down; it is dropped here, and this line itself
    // logs nothing.
    return suit && suit->IsUsable() ? suit : nullptr;
}

}  // namespace OrvixLogic
