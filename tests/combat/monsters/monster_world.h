#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/entity_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/path_simulation.h"
#include "battle/test_managers.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_links.h"
#include "combat/monsters/monster_manager.h"
#include "config/constants/common_dic_config.h"
#include "config/records/spawn_data.h"
#include "config/rows/effect_rows.h"
#include "config/rows/monster_rows.h"
#include "platform/scene/scene_object.h"
#include "support/battle_fixture.h"

namespace OrvixLogic::test {

/// A path of straight segments through `points`, as a map's layout would give one.
inline Ref<PathSimulation> StraightPath(const std::vector<Vector3>& points) {
    const Ref<PathData> data = SceneObject::Create("Path")->AddComponent<PathData>();
    data->m_points = points;
    for (std::size_t index = 1; index < points.size(); ++index) {
        const Vector3 step = points[index] - points[index - 1];
        data->m_lengths.push_back(std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z));
        data->m_totalLength += data->m_lengths.back();
    }
    return Make<PathSimulation>(*data);
}

/// The stage flow as the monsters see it: levels set by the test, completions counted.
class FakeStageFlow : public Journaling<IManager>, public IMonsterStageFlow {
public:
    int CurrentMapLevel() const override { return level; }
    int CurrentMapMaxLevel() const override { return mapMaxLevel; }
    int MaxLevel_Real() const override { return maxLevelReal; }
    bool CheckBossLevel(int checked) const override { return checked % 5 == 0; }
    int GetSequenceByLevel(int sequenceLevel) const override { return sequenceLevel % 5 == 0 ? 1001 : 1; }
    void CompleteLevel() override { ++completed; }

    int level = 1;
    int mapMaxLevel = 1;
    int maxLevelReal = 1;
    int completed = 0;
};

/// The map manager's paths and events, and the projectile manager's clearing: every path id but one gives `paths`.
class FakeMapManager : public Journaling<IGameMapManager>, public IMapEvents, public IMonsterProjectiles {
public:
    std::vector<Ref<PathSimulation>> GetMonsterPath(int id, int /*index*/) const override {
        return id == MISSING_PATH ? std::vector<Ref<PathSimulation>>{} : paths;
    }
    Signal<EMapChangedType, int>& PreLoadMapEvent() override { return onPreLoadMap; }
    Signal<EMapChangedType, Any>& MapChangingEvent() override { return onMapChanging; }
    void DestroyAll() override { ++projectileClears; }

    double MapTime() const override { return 0; }
    DateTime MapStartTime() const override { return {}; }
    int CurrentMap() const override { return 1; }
    Ref<MapData> CurrentMapData() const override { return nullptr; }
    int ChallengeLevel() const override { return 0; }
    bool CanChallenge() const override { return false; }
    float HelloWorldBetterCoef() const override { return 0; }
    void SetHelloWorldBetterCoef(float /*value*/) override {}
    int ExtraRebornCount() const override { return 0; }
    void SetExtraRebornCount(int /*value*/) override {}
    bool SpeedUpIgnoreMaxStage() const override { return false; }
    void SetSpeedUpIgnoreMaxStage(bool /*value*/) override {}
    bool CanChallengeByMap(int /*mapId*/) const override { return false; }
    bool Challenge(int /*mapId*/) override { return false; }
    int FactoryLocationCount() const override { return 0; }
    Vector3 GetFactoryLocation(int /*id*/) const override { return {}; }
    Ref<SceneObject> GetFactoryLockObj(int /*id*/) const override { return nullptr; }
    Ref<SceneObject> GetFactoryLockObj_Unlock(int /*id*/) const override { return nullptr; }
    int StageLocationCount() const override { return 0; }
    Vector3 GetStageLocation(int /*id*/) const override { return {}; }
    Ref<SceneObject> GetStageLockObj(int /*id*/) const override { return nullptr; }
    Vector3 GetCustomLocation(std::string_view /*name*/) const override { return {}; }
    Ref<PathSimulation> GetSummonPath() const override { return nullptr; }
    Ref<SummonPathController> GetSummonPathController() const override { return nullptr; }
    void StartChallengeWorldBoss(int /*mapId*/, int /*stage*/, Value /*maxHealth*/) override {}
    void EndChallengeWorldBoss() override {}
    void StartCycleChallenge(int /*mapId*/, int /*buffId*/) override {}
    void EndCycleChallenge() override {}
    void LoadMapInfo(const Ref<MapData>& /*mapData*/, EMapChangedType /*changedType*/) override {}

    static constexpr int MISSING_PATH = 99;

    std::vector<Ref<PathSimulation>> paths;
    Signal<EMapChangedType, int> onPreLoadMap;
    Signal<EMapChangedType, Any> onMapChanging;
    int projectileClears = 0;
};

/// Hears the monster manager's wave events, in order: "begin", "arrive", "clear".
class WaveJournal : public Object, public IMonsterManagerCallback {
public:
    void OnBeginSpawnMonster(const Ref<SpawnSequence>& /*sequence*/) override { calls.push_back("begin"); }
    void OnMonsterArrive() override { calls.push_back("arrive"); }
    void OnClearMonster() override { calls.push_back("clear"); }

    std::vector<std::string> calls;
};

/// A battle of only the entity manager, the monster manager and the fakes, logged in with the sample tables, a
/// monster 1 of health 100, speed 2 and coin 3, a boss 5, and one straight path of length 10 on the x axis.
class MonsterWorld {
public:
    explicit MonsterWorld(bool login = true) {
        battle.tables.LoadSample();
        battle.tables.Put<MonsterDataItem>(
            R"([{"id": 1, "type": 1, "health": 100, "move_speed": 20000, "coin": 3},
                {"id": 2, "type": 2, "health": 400, "move_speed": 10000, "sharp_defence": 3000, "coin": 1},
                {"id": 5, "type": 3, "health": 1000, "move_speed": 10000, "coin": 10}])");
        battle.tables.FillLookupMaps();
        map->paths = {StraightPath({{0, 0, 0}, {10, 0, 0}})};
        GameManager::OnBeforeInitManager = [this] {
            GameManager& game = GameManager::Instance();
            while (game.ManagerCount() > 0)
                game.RemoveAtManager(0);
            game.AddManager(stage);
            game.AddManager(map);
            game.AddManager(Make<EntityManager>());
            game.AddManager(monsters);
        };
        if (login) battle.Login();
    }

    /// A wave from "monster,path|…", prepared and started as the stage flow would.
    void StartWave(const std::string& wave) {
        const int key = 4242;
        CommonDicConfig::Instance().m_monsterSequenceMap[key] = Make<SpawnSequence>(wave);
        monsters->OnLevelPrepare(stage->level, key);
        monsters->OnLevelStart(stage->level, key);
    }

    std::vector<Ref<MonsterBehavior>>& Live() { return monsters->GetAllMonster(); }

    BattleFixture battle;
    const Ref<FakeStageFlow> stage = Make<FakeStageFlow>();
    const Ref<FakeMapManager> map = Make<FakeMapManager>();
    const Ref<MonsterManager> monsters = Make<MonsterManager>();
};

}  // namespace OrvixLogic::test
