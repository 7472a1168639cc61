#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_ui.h"
#include "config/enums/monster_enums.h"
#include "platform/core/object.h"
#include "platform/math/color.h"

class MapDataItem;

/// A map: the models that it is built from, what unlocks it and what it gives.
class MapData : public Object {
public:
    explicit MapData(const MapDataItem& row);

    std::string m_sMapName() const { return LocalizedText(m_sMapNameId); }

    int ID;
    std::uint32_t m_sMapNameId;
    EMapEnvType m_eEnvType;
    std::string m_sMapIcon;
    Color m_sMapNewAdTxtColor;  ///< Of the map's announcement.
    std::string m_sScreenShotIcon;
    std::string m_sTerrainPrefab;
    std::string m_sPlatformPrefab;
    std::string m_sLocationPrefab;  ///< The layout of the slots and paths.
    int m_iChallengeLevel;          ///< The level that opens the map's challenge.
    int m_iNeedMapId;               ///< The map to play first; 0 or less for none.
    int m_iNeedLevel;               ///< The level to reach on that map.
    std::vector<std::uint32_t> m_dropItemArray;
    std::string m_sFinishDoorPrefab;  ///< The end of the path.
    std::vector<int> m_levelArray;    ///< The levels that carry a reward.
    std::vector<int> m_rewardArray;   ///< Their rewards, index for index.
    int m_iMapParams;                 ///< 1 switches the fog on.
    bool IsSeasonMap;
};
