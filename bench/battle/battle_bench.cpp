#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/path_simulation.h"
#include "battle/sample_battle.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_controller.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager.h"
#include "framework/timers/timer_manager.h"
#include "platform/frame/frame_clock.h"
#include "support/battle_fixture.h"
#include "support/figure.h"

namespace {

using namespace OrvixLogic;

constexpr float FRAME = 1.0f / 60;
constexpr float GAME_SPEED = 3;
constexpr int MONSTERS = 60;
constexpr int CROWD = 600;
/// Seconds of battle before a measurement, for the towers to find targets and the shots to fill the air.
constexpr float SETTLE_SECONDS = 10;
/// Seconds that the stage may take to begin its first wave.
constexpr float START_SECONDS = 30;

/// Each attack mode at least once: arrows, pierce, blast, beam, bounce and summon.
constexpr int TOWER_IDS[] = {1, 2, 3, 4, 5, 6, 7};
constexpr int SLOTS_PER_ROW = 14;
constexpr int STAGE_SLOTS = 2 * SLOTS_PER_ROW;
/// The battle tower of each class, whose items the server sends.
constexpr int BATTLE_TOWERS[] = {1, 3, 5, 7};

constexpr int FIELD_HALF_WIDTH = 13;
constexpr int ROW_Z[] = {14, 8, 2};
constexpr int SLOT_Z[] = {11, 5};
constexpr int SUMMON_STEP = 2;

/// The path's waypoints: across the field at each row, down the side to the next.
std::vector<std::pair<int, int>> Waypoints() {
    std::vector<std::pair<int, int>> points;
    int side = -FIELD_HALF_WIDTH;
    for (const int z : ROW_Z) {
        points.emplace_back(side, z);
        side = -side;
        points.emplace_back(side, z);
    }
    return points;
}

/// The path through the waypoints, with a point every `step` units along it when `step` > 0.
std::string PathData(int step) {
    std::vector<std::pair<int, int>> points = Waypoints();
    if (step > 0) {
        std::vector<std::pair<int, int>> dense = {points.front()};
        for (std::size_t next = 1; next < points.size(); ++next) {
            auto [x, z] = dense.back();
            const auto [toX, toZ] = points[next];
            while (x != toX || z != toZ) {
                x += std::clamp(toX - x, -step, step);
                z += std::clamp(toZ - z, -step, step);
                dense.emplace_back(x, z);
            }
        }
        points = std::move(dense);
    }
    std::string coordinates, lengths;
    int total = 0;
    for (std::size_t point = 0; point < points.size(); ++point) {
        coordinates += fmt::format("{}[{}, 0, {}]", point == 0 ? "" : ", ", points[point].first, points[point].second);
        if (point == 0) continue;
        const int length = std::abs(points[point].first - points[point - 1].first) +
                           std::abs(points[point].second - points[point - 1].second);
        lengths += fmt::format("{}{}", point == 1 ? "" : ", ", length);
        total += length;
    }
    return fmt::format(R"({{"OrvixLogic.PathData": {{"totalLength": {}, "points": [{}], "lengths": [{}]}}}})", total,
                       coordinates, lengths);
}

/// Over the fixture's map, which has too few stage slots, a layout of the sample's shape with more: the path winds
/// three times across the field, and the stage slots stand in the two gaps between its rows, so that each tower
/// reaches two rows.
void WriteLayout(const TestContent& content) {
    std::string slots;
    for (int slot = 0; slot < STAGE_SLOTS; ++slot) {
        const float x = -12.0f + 24.0f * static_cast<float>(slot % SLOTS_PER_ROW) / (SLOTS_PER_ROW - 1);
        slots += fmt::format(R"({}"S{}": {{"position": [{}, 0, {}]}})", slot == 0 ? "" : ", ", slot, x,
                             SLOT_Z[slot / SLOTS_PER_ROW]);
    }
    content.Write("builtin/@prefab/Layout.prefab", fmt::format(R"({{"children": {{
        "MonsterPath": {{"children": {{"0": {}}}}},
        "SummonPath": {{"children": {{"Walk": {}}}}},
        "Location": {{"children": {{"Stage": {{"children": {{{}}}}},
                                   "Custom": {{"children": {{"Pet": {{"position": [-15, 0, -4]}}}}}}}}}}}}}})",
                                                               PathData(0), PathData(SUMMON_STEP), slots));
    content.Pack();
}

/// The battle that the figures measure: a login with every manager, a tower on every stage slot, and a crowd of
/// monsters that is made whole again before every frame. The crowd walks the path in a loop, as the challenges'
/// monsters do, since an arrival would lose the level and clear the map.
class ReferenceBattle {
public:
    ReferenceBattle() {
        WriteLayout(m_battle.content);
        m_battle.tables.LoadSample();
        m_battle.tables.FillLookupMaps();
        m_battle.Game().Login(m_battle.role);
        LoadItems({std::begin(BATTLE_TOWERS), std::end(BATTLE_TOWERS)});
        m_battle.Game().LoginEnd();

        // A new player's stage waits for the first tower that is dragged onto it.
        TowerManager& towers = *m_battle.Game().Get<TowerManager>();
        if (!towers.TrySpawnAtFactory() ||
            towers.TryMoveTowerToStage(towers.GetFactoryTowers().front(), 0) == EMoveTowerResult::Invalid) {
            throw std::runtime_error("the first tower was not built and placed");
        }
        for (int slot = 1; slot < STAGE_SLOTS; ++slot) {
            if (towers.SpawnAtStage(TOWER_IDS[slot % std::size(TOWER_IDS)], slot, SpawnTowerType::TrySpawn) < 0) {
                throw std::runtime_error(fmt::format("no tower on stage slot {}", slot));
            }
        }
        m_battle.Game().SetGameSpeed(GAME_SPEED);

        // The stage's first wave gives the monsters their health; from then on the crowd is the bench's own.
        m_monsters = m_battle.Game().Get<MonsterManager>();
        for (float waited = 0; !m_monsters->IsSpawning(); waited += FRAME) {
            if (waited > START_SECONDS) throw std::runtime_error("the stage's first wave never began");
            Frame();
        }
        m_monsters->StopSpawn();
        if (m_monsters->MonsterIdToMaxHealthMap().empty()) throw std::runtime_error("the first wave has no monster");
        m_monsterId = m_monsters->MonsterIdToMaxHealthMap().begin()->first;
        m_path = m_battle.Game().Get<GameMapManager>()->GetMonsterPath(0, 0);
        m_pathLength = 0;
        for (const Ref<PathSimulation>& segment : m_path)
            m_pathLength += segment->Length();
    }

    /// Keeps `count` monsters alive and lets the battle settle with them.
    void Crowd(int count) {
        m_crowd = count;
        for (float played = 0; played < SETTLE_SECONDS; played += FRAME)
            Frame();
    }

    /// As the game's frame: the battle, and the application's timers, which the boot panels tick in the game (they
    /// take away the views of dead monsters).
    void Frame() {
        KeepCrowd();
        m_battle.Frame(FRAME);
        InnerTimerHelper::Update(TimerManager::Instance(), FrameClock::Delta());
    }

    /// Nanoseconds of wall time per frame.
    double FrameTime() {
        return NanosecondsPerIteration([this](benchmark::State& state) {
            for (auto _ : state)
                Frame();
        });
    }

private:
    /// New monsters spread along the path, so that the crowd stays as dense everywhere.
    void KeepCrowd() {
        std::vector<Ref<MonsterBehavior>>& live = m_monsters->GetAllMonster();
        while (static_cast<int>(live.size()) < m_crowd) {
            constexpr double GOLDEN = 0.6180339887498949;
            m_spread = std::fmod(m_spread + GOLDEN, 1.0);
            const Ref<MonsterBehavior> monster =
                m_monsters->Spawn(m_monsterId, m_path, static_cast<float>(m_spread) * m_pathLength,
                                  MonsterManager::ESpawnMonsterType::Manual);
            monster->Controller()->SetIsLoop(true);
            live.push_back(monster);
        }
    }

    BattleFixture m_battle;
    MonsterManager* m_monsters = nullptr;
    int m_monsterId = 0;
    std::vector<Ref<PathSimulation>> m_path;
    float m_pathLength = 0;
    int m_crowd = 0;
    double m_spread = 0;
};

const Figure REALTIME("battle.realtime", "x", [] {
    ReferenceBattle battle;
    battle.Crowd(MONSTERS);
    constexpr double NANOSECONDS = 1e9;
    return FRAME * NANOSECONDS / battle.FrameTime();
});

const Figure SCALING("battle.scaling", "x", [] {
    ReferenceBattle battle;
    battle.Crowd(MONSTERS);
    const double few = battle.FrameTime();
    battle.Crowd(CROWD);
    return battle.FrameTime() / few;
});

}  // namespace
