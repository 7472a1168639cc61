#pragma once

#include <string_view>

namespace OrvixLogic::SaveKeys {

// The names of the saved values, after the uid. Their formats are described where `GameSaveManager` reads them.

inline constexpr std::string_view VERSION = "INFO_VERSION";
inline constexpr std::string_view GAME_TIME = "INFO_GAME_TIME_KEY";
inline constexpr std::string_view COIN = "INFO_COIN_CURRENT_KEY";
inline constexpr std::string_view PLAYER_INFO = "INFO_PLAYER_INFO_KEY";
inline constexpr std::string_view BUILDER_INFO = "INFO_BUILDER_INFO_KEY";
inline constexpr std::string_view LEVEL = "INFO_LEVEL_KEY";
inline constexpr std::string_view LEVEL_RECORD = "INFO_LEVEL_RECORD_KEY";
inline constexpr std::string_view FACTORY_TOWER = "STORE_FACTORY_TOWER_KEY";
inline constexpr std::string_view STAGE_TOWER = "STORE_STAGE_TOWER_KEY";
inline constexpr std::string_view BATTLE_TOWER = "STORE_BATTLE_TOWER_KEY";
inline constexpr std::string_view UNLOCK_TOWER = "INFO_UNLOCK_TOWER_CURRENT_KEY";
inline constexpr std::string_view UNLOCK_MAP_LEVEL = "INFO_UNLOCKMAP_LEVEL";
inline constexpr std::string_view DISPLAYED_MONSTER_EFFECTS = "INFO_MONSTER_EFFECT_DISPLAYED_LIST_KEY";
inline constexpr std::string_view MONSTER_MANUAL = "INFO_MONSTER_MANUAL_LIST_KEY";
inline constexpr std::string_view MONSTER_VALID_EFFECTS = "INFO_MONSTER_VALID_EFFECT_LIST_CURRENT_KEY";
inline constexpr std::string_view MONSTER_EFFECT_SKIP_COUNT = "INFO_MONSTER_EFFECT_SKIP_COUNT_CURRENT_KEY";
inline constexpr std::string_view MONSTER_EFFECT_CHANGE_LEVEL = "INFO_MONSTER_EFFECT_CHANGE_LEVEL_CURRENT_KEY";
inline constexpr std::string_view LAST_PET_POINT = "INFO_LAST_PET_POINT_CURRENT_KEY";
inline constexpr std::string_view RUNE_STONE_IS_UNLOCK = "INFO_RUNE_STONE_IS_UNLOCK";
inline constexpr std::string_view CYCLE_CHALLENGE_MAX_LEVEL = "CURRENT_MAX_LEVEL";
inline constexpr std::string_view CYCLE_CHALLENGE_MAP_ID = "MAP_ID";
/// Through `SetInt` and `GetInt`: 1 once the first wave of the current map has started.
inline constexpr std::string_view SPAWN_ALREADY = "SPAWN_ALREADY_KEY";
/// Through `SetInt` and `GetInt`: 1 while the builder upgrades itself.
inline constexpr std::string_view BUILDER_AUTO_UPGRADE = "INFO_BUILDER_AUTO_UPGRADE_KEY";
/// Through `SetInt` and `GetInt`: 1 while item upgrades go as far as the item experience allows.
inline constexpr std::string_view ITEM_UPGRADE_TO_MAX = "INFO_ITEM_UPGRADE_TO_MAX_KEY";

}  // namespace OrvixLogic::SaveKeys
