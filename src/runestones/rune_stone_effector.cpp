/*
 * Gives each suit effect number its printable name through a table indexed by the number itself.
 */
#include "runestones/rune_stone_effector.h"

#include <array>

namespace OrvixLogic {

namespace {

// "HawkEye" stands at index 4 because its effect is number 4. A new effect needs its name at its
// own index and `LAST_RUNE_STONE_EFFECT` raised with it.
constexpr std::array<std::string_view, LAST_RUNE_STONE_EFFECT + 1> NAMES = {
    "Invalid",        "Resonate_Sharp", "Resonate_Blast", "Resonate_Magic",    "HawkEye",           "CriticalAssault",
    "TidalHand",      "GoldStrength",   "FrozenCemetery", "TrinityForce",      "QuickAssault",      "ExecuteForce",
    "KizunaForce",    "BounceForce",    "SummonForce",    "Inspire_Sharp",     "Inspire_Blast",     "Inspire_Magic",
    "AlternateForce", "EliteKiller",    "DetonatePain",   "SniperForce",       "FuryForce",         "BurstForce",
    "YiYiDaiLao",     "CurseForce",     "BrokenForce",    "HurricaneBlessing", "LightningBlessing", "FalconBlessing",
    "PowerfulBait",   "SharpAttack",    "BlastAttack",    "MagicAttack",       "CurseBloom",        "QuickForce",
    "LuckyCoins",     "PreciseKill",
};

}  // namespace

std::string_view RuneStoneEffectName(ERuneStoneEffectType type) {
    const int number = static_cast<int>(type);
    // Tested before the cast below, which would turn a negative number into a huge index.
    if (number < 0 || number > LAST_RUNE_STONE_EFFECT) return "unknown";
    return NAMES[static_cast<std::size_t>(number)];
}

}  // namespace OrvixLogic
