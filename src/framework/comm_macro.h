/*
 * Holds compile-time numbers only: two plain constants, the row numbers of the global-values table
 * and the scroll types. There is no state and no order of calls. Both enumerations are scoped and
 * stored as 32-bit signed integers, so turning a value into a raw number takes an explicit cast.
 */
#pragma once

#include <cstdint>

/// The constants and enumerations that the client shares with the game server.
class CommMacro {
public:
    static constexpr float NOT_ASCII_TO_ASCII = 1.4f;
    static constexpr int EMAIL_SENDER_SYSTEM = 0;

    /// The rows of the global-values table; see `GlobalValue`.
    enum class GLOBAL_TYPE : std::int32_t {
        // Each number is written out because it is the row's identity, not just a position. The
        // values run from 0 to 42 without a gap, so a new row goes at the end; renumbering one
        // makes its name select another row.
        REFRESH_HOUR_OF_NEW_DAY = 0,
        BUILD_EXP_PER_LEVEL = 1,
        BUILD_EXP_OBTAIN_TIME = 2,
        INIT_WEAPON_ESSENCES = 3,
        INIT_DIAMOND = 4,
        PRIMARY_BOX_FREE_COUNT = 5,
        PRIMARY_BOX_FREE_TIME = 6,
        ADVANCED_BOX_FREE_TIME = 7,
        ADVENTURE_REWARD_COUNT = 8,
        AUTO_MERGE_TIME = 9,
        CLEAR_SCIENCE_COST = 10,
        AUTO_MERGE_COUNT_MAX = 11,
        SKILL_CD_REDUCE_RATE = 12,
        REBORN_SPEED_DURATION = 13,
        WEAPON_BAG_CAP = 14,
        RE_SIGH_IN_COST = 15,
        RE_SIGH_IN_COST_MAX = 16,
        BOSS_REWARD_COUNT_DAY_MAX = 17,
        BOSS_REWARD_COUNT_ROUND_MAX = 18,
        ADS_DIAMOND_FREE_COUNT = 19,
        ADS_DIAMOND_FREE_TIME = 20,
        ADS_DIAMOND_REWARD_NUM = 21,
        // These three rows are consecutive, 22 to 24, as are their ADV counterparts, 37 to 39.
        RESET_PROP_LOCK_ZERO_COST = 22,
        RESET_PROP_LOCK_ONE_COST = 23,
        RESET_PROP_LOCK_TWO_COST = 24,
        NAME_MAX_LEN = 25,
        SEASON_ENTRY_TIME = 26,
        SEASON_ROOM_DURATION = 27,
        ADS_CLEAR_REBORN_COUNT = 28,
        CLEAR_PET_SKILL_CD_COST = 29,
        CHANGE_NAME_COST = 30,
        ADS_AUTO_MERGE_COUNT = 31,
        ADS_DOUBLE_REWARD_COUNT = 32,
        WORLD_BOSS_DURATION = 33,
        WORLD_BOSS_ROUND_DURATION = 34,
        WORLD_BOSS_CHALLENGE_DIAMOND = 35,
        WORLD_BOSS_CHALLENGE_COUNT = 36,
        RESET_ADV_PROP_LOCK_ZERO_COST = 37,
        RESET_ADV_PROP_LOCK_ONE_COST = 38,
        RESET_ADV_PROP_LOCK_TWO_COST = 39,
        WORLD_BOSS_ROUND_READY_TIME = 40,
        ADS_VIP_EXP_PER_DAY_LIMIT = 41,
        RUNE_STONE_BAG_CAP = 42,
    };

    /// The scroll that a refresh of a relic's enchants uses.
    enum class ENCHANTING_SCROLL_TYPE : std::int32_t { SSR = 1, SSR_S, SSSR, SSSR_S };
};
