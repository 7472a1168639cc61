#pragma once

#include <cstdint>
#include <string>

#include "config/tables/config_item.h"

/// A map. `MapData` says what the values mean.
class MapDataItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int map_name = Column(map_name);
    int map_type = Column(map_type);
    std::string map_icon = Column(map_icon);
    std::string map_newAdColor = Column(map_newAdColor);  ///< "RRGGBB"; empty for white.
    std::string map_screenshot = Column(map_screenshot);
    std::string terrain_prefab = Column(terrain_prefab);
    std::string map_scene = Column(map_scene);  ///< Only the module reads it.
    std::string finishDoorPrefab = Column(finishDoorPrefab);
    std::string platform_prefab = Column(platform_prefab);
    std::string location_prefab = Column(location_prefab);
    int challenge_level = Column(challenge_level);
    int need_map_id = Column(need_map_id);  ///< 0 or less for none; -1 marks a season map.
    int need_level = Column(need_level);
    std::string item_drop = Column(item_drop);    ///< A "," list.
    std::string map_params = Column(map_params);  ///< A "," list, of which the first number counts.
    std::string reward = Column(reward);          ///< "level,reward|level,reward".
};

/// The waves of a range of levels on a map.
class SpawnContentItem : public OrvixStatic::GenericClass<std::uint32_t> {
public:
    int map_id = Column(map_id);
    int level_min = Column(level_min);
    int level_max = Column(level_max);
    std::string monster_sequence_list = Column(monster_sequence_list);  ///< A "," list of spawn-sequence keys.
    std::string bossequence_list = Column(bossequence_list);            ///< A "," list of spawn-sequence keys.
};
