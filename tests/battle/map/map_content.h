#pragma once

#include <string>

#include <fmt/format.h>

#include "support/test_content.h"

namespace OrvixLogic {

/// The map root, foundations, effects and layouts that the map manager loads, all built in:
/// - a bench of three rows of five slots at x = −20, −10, 0, 10, 20 and z = 0, 3, 6, each with a box collider 2 wide,
///   and the recover point after them, and a light;
/// - "Layout1": paths 7 (variants of length 10 and 20) and 3 (a variant of three segments and one of one), a summon
///   path of three waypoints behind a child without one, three stage slots at (1,0,1), (2,0,2), (3,0,3) and the point
///   "Pet" at (5,1,5);
/// - "Layout2": five stage slots and nothing else; "BadPath": a path whose name has no id.
inline void WriteMapContent(const TestContent& content) {
    std::string slots;
    for (int row = 0; row < 3; ++row) {
        for (int place = 0; place < 5; ++place) {
            slots += fmt::format(R"("S{}": {{"position": [{}, 0, {}], "BoxCollider": {{"size": [2, 1, 2]}}}}, )",
                                 row * 5 + place, place * 10 - 20, row * 3);
        }
    }
    content.Write("builtin/@prefab/MapRoot.prefab",
                  R"({"children": {"Sun": {"SceneLight": {}}, "Factory": {"children": {)" + slots +
                      R"("Recover": {"position": [0, 0, -5]}}}}})");
    content.Write("builtin/@prefab/FactoryFoundation.prefab", R"({"children": {"Lock": {}, "Unlock": {}}})");
    content.Write("builtin/@prefab/RecoverFoundation.prefab", "{}");
    content.Write("builtin/@prefab/StageFoundation.prefab", R"({"children": {"Padlock": {}}})");
    for (const char* effect : {"FullEffect", "DoorEffect", "Door"}) {
        content.Write(fmt::format("builtin/@effect/{}.prefab", effect), "{}");
    }
    content.Write("builtin/@Map/Meadow.prefab", R"({"children": {"EffectPoint": {}, "FinishPoint": {}}})");
    content.Write("builtin/@Map/Bare.prefab", "{}");
    content.Write("builtin/@Ground/Grass.prefab", "{}");

    const auto path = [](int length) {
        return fmt::format(R"({{"OrvixLogic.PathData": {{"totalLength": {0}, "points": [[0, 0, 0], [{0}, 0, 0]],
                               "lengths": [{0}]}}}})",
                           length);
    };
    content.Write("builtin/@prefab/Layout1.prefab", fmt::format(R"({{"children": {{
        "MonsterPath": {{"children": {{
            "7_a": {0}, "7_b": {1}, "3_b": {{"children": {{"A": {0}, "B": {0}, "C": {0}}}}}, "3_a": {1}}}}},
        "SummonPath": {{"children": {{"Empty": {{}}, "Spots": {{"OrvixLogic.PathData": {{"totalLength": 2,
            "points": [[0, 0, 0], [1, 0, 0], [2, 0, 0]], "lengths": [1, 1]}}}}}}}},
        "Location": {{"children": {{
            "Stage": {{"children": {{"A": {{"position": [1, 0, 1]}}, "B": {{"position": [2, 0, 2]}},
                                    "C": {{"position": [3, 0, 3]}}}}}},
            "Custom": {{"children": {{"Pet": {{"position": [5, 1, 5]}}}}}}}}}}}}}})",
                                                                path(10), path(20)));
    content.Write("builtin/@prefab/Layout2.prefab", R"({"children": {"Location": {"children": {"Stage": {"children": {
        "A": {}, "B": {}, "C": {}, "D": {}, "E": {}}}}}}})");
    content.Write("builtin/@prefab/BadPath.prefab",
                  R"({"children": {"MonsterPath": {"children": {"x_a": )" + path(5) + "}}}}");
    content.Pack();
}

/// The map rows: 1 on "Layout1"; 2, 900 and the season map 5 on "Layout2"; 6 whose layout is missing, 7 whose
/// terrain lacks its nodes, 8 with a bad path name. Map 2 needs level 40 of map 1; map 1 opens its challenge at 10.
inline const char MAP_ROWS[] = R"([
    {"id": 1, "terrain_prefab": "Meadow", "platform_prefab": "Grass", "location_prefab": "Layout1",
     "finishDoorPrefab": "Door", "challenge_level": 10, "map_params": "1"},
    {"id": 2, "terrain_prefab": "Meadow", "platform_prefab": "Grass", "location_prefab": "Layout2",
     "finishDoorPrefab": "Door", "need_map_id": 1, "need_level": 40, "map_params": "0"},
    {"id": 5, "terrain_prefab": "Meadow", "platform_prefab": "Grass", "location_prefab": "Layout2",
     "finishDoorPrefab": "Door", "need_map_id": -1, "map_params": "0"},
    {"id": 900, "terrain_prefab": "Meadow", "platform_prefab": "Grass", "location_prefab": "Layout2",
     "finishDoorPrefab": "Door", "map_params": "0"},
    {"id": 6, "terrain_prefab": "Meadow", "platform_prefab": "Grass", "location_prefab": "Missing",
     "finishDoorPrefab": "Door", "map_params": "0"},
    {"id": 7, "terrain_prefab": "Bare", "platform_prefab": "Grass", "location_prefab": "Layout2",
     "finishDoorPrefab": "Door", "map_params": "0"},
    {"id": 8, "terrain_prefab": "Meadow", "platform_prefab": "Grass", "location_prefab": "BadPath",
     "finishDoorPrefab": "Door", "map_params": "0"}
])";

}  // namespace OrvixLogic
