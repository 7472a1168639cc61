/*
 * Turns a map row into a record. Most cells are copied or cast, while the colour, drops,
 * parameters and rewards are parsed from text. An exception from that parsing leaves the
 * constructor, so no half-built map results.
 */
#include "config/records/map_data.h"

#include <fmt/format.h>

#include "config/rows/map_rows.h"
#include "config/tables/cell_text.h"
#include "framework/common_method_static.h"

namespace {

// Marks a season map in `need_map_id`. `m_iNeedMapId` keeps the -1 as well, which there counts as
// no map to play first.
constexpr int SEASON_MAP_MARK = -1;

Color ReadTextColor(const std::string& hex) {
    try {
        // An empty cell means white and never reaches the conversion.
        return hex.empty() ? Color::WHITE : OrvixLogic::CommonMethodStatic::HexToColor(hex);
    } catch (const std::exception&) {
        throw CellError("map_newAdColor", fmt::format("\"{}\" is not six hexadecimal digits", hex));
    }
}

}  // namespace

MapData::MapData(const MapDataItem& row)
    : ID(static_cast<int>(row.id)),
      m_sMapNameId(row.map_name),
      m_eEnvType(static_cast<EMapEnvType>(row.map_type)),
      m_sMapIcon(row.map_icon),
      m_sMapNewAdTxtColor(ReadTextColor(row.map_newAdColor)),
      m_sScreenShotIcon(row.map_screenshot),
      m_sTerrainPrefab(row.terrain_prefab),
      m_sPlatformPrefab(row.platform_prefab),
      m_sLocationPrefab(row.location_prefab),
      m_iChallengeLevel(row.challenge_level),
      m_iNeedMapId(row.need_map_id),
      m_iNeedLevel(row.need_level),
      m_dropItemArray(CellText(row.item_drop, "item_drop").List<std::uint32_t>()),
      m_sFinishDoorPrefab(row.finishDoorPrefab),
      m_iMapParams(CellText(row.map_params, "map_params").First(1).front()),
      IsSeasonMap(row.need_map_id == SEASON_MAP_MARK) {
    // Level and reward are pushed together, so the arrays stay equally long: groups (5, 100) and
    // (10, 200) give levels {5, 10} and rewards {100, 200}.
    for (const CellText& group : CellText(row.reward, "reward").Groups()) {
        const std::vector<int> levelAndReward = group.First(2);
        m_levelArray.push_back(levelAndReward[0]);
        m_rewardArray.push_back(levelAndReward[1]);
    }
}
