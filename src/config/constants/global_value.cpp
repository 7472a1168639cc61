/*
 * Loads the global-values table into a map keyed by enumeration value and answers lookups from it.
 * `InitConfig` passes each row's text key to `TypeOfKey`, which finds its position in `NAMES` and
 * uses that as the enumeration value. `Get` reads only the map, so a lookup made before loading
 * throws like one for a value that no row sets. `NAMES` serves both directions: from key to value
 * when loading, and from value to name in the error message.
 */
#include "config/constants/global_value.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "config/rows/global_rows.h"
#include "config/tables/config_finder.h"
#include "platform/text/strings.h"

namespace {

using GLOBAL_TYPE = CommMacro::GLOBAL_TYPE;

/// In the order of the enumeration.
constexpr auto NAMES = std::to_array<std::string_view>({"REFRESH_HOUR_OF_NEW_DAY",
                                                        "BUILD_EXP_PER_LEVEL",
                                                        "BUILD_EXP_OBTAIN_TIME",
                                                        "INIT_WEAPON_ESSENCES",
                                                        "INIT_DIAMOND",
                                                        "PRIMARY_BOX_FREE_COUNT",
                                                        "PRIMARY_BOX_FREE_TIME",
                                                        "ADVANCED_BOX_FREE_TIME",
                                                        "ADVENTURE_REWARD_COUNT",
                                                        "AUTO_MERGE_TIME",
                                                        "CLEAR_SCIENCE_COST",
                                                        "AUTO_MERGE_COUNT_MAX",
                                                        "SKILL_CD_REDUCE_RATE",
                                                        "REBORN_SPEED_DURATION",
                                                        "WEAPON_BAG_CAP",
                                                        "RE_SIGH_IN_COST",
                                                        "RE_SIGH_IN_COST_MAX",
                                                        "BOSS_REWARD_COUNT_DAY_MAX",
                                                        "BOSS_REWARD_COUNT_ROUND_MAX",
                                                        "ADS_DIAMOND_FREE_COUNT",
                                                        "ADS_DIAMOND_FREE_TIME",
                                                        "ADS_DIAMOND_REWARD_NUM",
                                                        "RESET_PROP_LOCK_ZERO_COST",
                                                        "RESET_PROP_LOCK_ONE_COST",
                                                        "RESET_PROP_LOCK_TWO_COST",
                                                        "NAME_MAX_LEN",
                                                        "SEASON_ENTRY_TIME",
                                                        "SEASON_ROOM_DURATION",
                                                        "ADS_CLEAR_REBORN_COUNT",
                                                        "CLEAR_PET_SKILL_CD_COST",
                                                        "CHANGE_NAME_COST",
                                                        "ADS_AUTO_MERGE_COUNT",
                                                        "ADS_DOUBLE_REWARD_COUNT",
                                                        "WORLD_BOSS_DURATION",
                                                        "WORLD_BOSS_ROUND_DURATION",
                                                        "WORLD_BOSS_CHALLENGE_DIAMOND",
                                                        "WORLD_BOSS_CHALLENGE_COUNT",
                                                        "RESET_ADV_PROP_LOCK_ZERO_COST",
                                                        "RESET_ADV_PROP_LOCK_ONE_COST",
                                                        "RESET_ADV_PROP_LOCK_TWO_COST",
                                                        "WORLD_BOSS_ROUND_READY_TIME",
                                                        "ADS_VIP_EXP_PER_DAY_LIMIT",
                                                        "RUNE_STONE_BAG_CAP"});
// Catches a name that was added or dropped on one side only, as long as `RUNE_STONE_BAG_CAP` stays
// the last enumerator: 43 names need it to be 42. Two swapped names pass unnoticed and would swap
// their values, so the order has to be kept by hand.
static_assert(NAMES.size() == static_cast<std::size_t>(GLOBAL_TYPE::RUNE_STONE_BAG_CAP) + 1);

GLOBAL_TYPE TypeOfKey(const std::string& key) {
    // The comparison is exact, including case. Both "GLOBAL_TYPE_INIT_DIAMOND" and "INIT_DIAMOND"
    // end up at position 4, and so at the enumerator with the value 4.
    const auto found = std::ranges::find(NAMES, ReplaceAll(key, "GLOBAL_TYPE_", ""));
    // An unknown key stops the loading instead of being skipped, so a new row in the table needs
    // its enumerator and its name here first.
    if (found == NAMES.end()) throw std::runtime_error(fmt::format("\"{}\" names no global value", key));
    return static_cast<GLOBAL_TYPE>(found - NAMES.begin());
}

}  // namespace

void ValueConfig::InitConfig() {
    for (const auto& [key, row] : OrvixStatic::ConfigFinder<ResGlobalCfgItem>::GetAll()) {
        // Resolved before the map is touched, so a row with an unknown key leaves no entry behind.
        const GLOBAL_TYPE type = TypeOfKey(key);
        // Assigns rather than inserts: a later row for the same value wins, and a second load
        // updates what is there. The map is not cleared first, so a value whose row has gone keeps
        // its old number.
        m_globalValues[type] = row->value;
    }
}

int ValueConfig::Get(CommMacro::GLOBAL_TYPE type) const {
    // Presence decides, not the number: a stored 0 is returned like any other value.
    if (const int* value = FindValue(m_globalValues, type)) return *value;
    // The enumeration value may come from a cast and lie outside the list, so the index is checked
    // before it picks a name. A negative one becomes a huge unsigned number and also prints as
    // "?".
    const auto index = static_cast<std::size_t>(type);
    throw std::out_of_range(fmt::format("the global value {} is not set", index < NAMES.size() ? NAMES[index] : "?"));
}
