#pragma once

#include <cstdint>

#include "framework/logging/odebug.h"
#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/object.h"

namespace OrvixLogic {

// The payloads of the map switches, handed to `OnMapChanging` and `OnMapChangeFinish`. The switch fills every field
// and nothing else writes them.

/// Of `Reborn` and `SeasonReborn`: the map left and the one that follows. The module reads the new map and the two
/// rewards.
class UNewWorldData : public Object {
public:
    int m_iOldMap = 0;
    int m_iOldLevel = 0;         ///< The stage flow's current level when the answer came.
    int m_iOldMaxLevel = 0;      ///< The best level of the map left.
    int m_iOldMaxLevelReal = 0;  ///< The best level over all maps.
    int m_iNewMap = 0;
    int m_iNewLevel = 0;  ///< From the server.
    /// What the new level gives with no extra experience.
    int m_iNewBuilderLevel = 0;
    int m_iNewBuilderExp = 0;
    int m_iScienceReward = 0;          ///< Science points granted.
    std::uint64_t m_iRelicReward = 0;  ///< Relic currency granted.
};

/// The payload of a rebirth's switch; null, with an error line, when the switch came without one.
inline Ref<UNewWorldData> RebirthWorldOf(const Any& data) {
    Ref<UNewWorldData> world = data.AsObject<UNewWorldData>();
    if (!world) ODebug::LogError("a rebirth came without its new world's record");
    return world;
}

/// Of `InWorldBoss`.
class UWorldBossData : public Object {
public:
    int m_iNewMap = 0;
    int m_iBossStage = 0;
    Value m_maxHealth;
};

/// Of `InCycleChallenge`.
class UCycleChallengeData : public Object {
public:
    int m_buffId = 0;
};

}  // namespace OrvixLogic
