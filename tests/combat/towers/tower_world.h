/*
 * Supplies the towers' tests with a battle in which the real EntityManager and TowerManager run
 * against hand-set neighbours. TowerTest installs a hook that swaps the managers before they are
 * initialised; TowerWorld and FakeSaves then answer the tower manager from public fields that a
 * test changes at will. Calls flow back the same way: builds and sales alter the coins, saves
 * overwrite the stored layout, and TowerJournal keeps announcements as text lines. Values that
 * shape the layout, such as slot counts and saved towers, have to be set before Login, which reads
 * them.
 */
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/entity_manager.h"
#include "battle/game_manager.h"
#include "battle/manager_interfaces.h"
#include "battle/map/game_util.h"
#include "battle/saves/game_save_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_links.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/rows/tower_rows.h"
#include "support/battle_fixture.h"

namespace OrvixLogic {

/// A monster as the towers see it, placed by hand.
class FakeMonster : public UnitEntity, public ITowerTarget {
public:
    bool IsAlive() const override { return alive; }
    bool IsVisible() const override { return visible; }
    float Progress() const override { return progress; }

    // Read afresh on each call, so a test can kill or hide a monster between two steps.
    bool alive = true;
    bool visible = true;
    float progress = 0;
};

/// The saved layout and pet point, as plain values.
class FakeSaves : public QuietManager, public ITowerSaveStore {
public:
    std::vector<Vector2Int> GetFactoryTower() override { return savedFactory; }
    std::vector<Vector2Int> GetStageTower() override { return savedStage; }
    // The map is walked in slot order and its keys are dropped, so an entry's index equals its
    // slot only if the map holds every slot from 0 up. Empty slots therefore have to arrive as
    // pairs too, with class 0.
    void SaveFactoryTower(const std::map<int, Vector2Int>& map) override {
        ++factorySaves;
        savedFactory.clear();
        for (const auto& [slot, pair] : map)
            savedFactory.push_back(pair);
    }
    void SaveStageTower(const std::map<int, Vector2Int>& map) override {
        ++stageSaves;
        savedStage.clear();
        for (const auto& [slot, pair] : map)
            savedStage.push_back(pair);
    }
    // Without a saved point the output is still written, as zero, and the result is false.
    bool GetLastPetPoint(Vector3& point) override {
        point = hasPetPoint ? petPoint : Vector3::ZERO;
        return hasPetPoint;
    }
    void SaveLastPetPoint(Vector3 point) override {
        hasPetPoint = true;
        petPoint = point;
    }

    // The index is the slot, x the tower's class and y its level; a class of 0 stands for an empty
    // slot. A login both reads these lists and has them rewritten, so after it they show the
    // restored layout and not the one the test put in.
    std::vector<Vector2Int> savedFactory;
    std::vector<Vector2Int> savedStage;
    // Tests compare these before and after an action, since the login itself already saves.
    int factorySaves = 0;
    int stageSaves = 0;
    bool hasPetPoint = false;
    Vector3 petPoint;
};

/// Every other neighbour of the towers in one manager: the economy, the stage flow, the inventory, the map, the pets,
/// the automatic combining and the monsters, each of plain values that a test sets.
class TowerWorld : public Object,
                   public IManager,
                   public ITowerEconomy,
                   public ITowerStageFlow,
                   public ITowerInventory,
                   public ITowerMap,
                   public ITowerPets,
                   public ITowerAutoCombine,
                   public ITowerMonsters {
public:
    void Login_Sycn_Phase(RoleData& /*role*/) override {}
    // The one login phase that does anything here: it lets a test act while the login is still
    // under way.
    void Login_Apply_Phase() override {
        if (onApply) onApply();
    }
    void LoginEnd() override {}
    void Logout() override {}
    void OnGameSpeedChanged(float /*speed*/) override {}
    void Awake(GameManager& /*manager*/) override {}
    void Start() override {}
    void OnDestroy() override {}

    Value Coin() const override { return coin; }
    Value BuildPrice() const override { return price; }
    // Takes the price without looking at the coins, so the caller has to compare Coin with
    // BuildPrice first.
    Value BuildTower() override {
        coin = coin - price;
        return price;
    }
    /// Half the price for a tower at the builder level, twice that for each level above it.
    Value SellTower(int towerLevel) override {
        // The shift needs a tower level at or above the builder's, since a negative shift count is
        // undefined. Level 7 at builder level 5 pays 10 × 0.5 × 4 = 20.
        const Value paid = price * 0.5 * static_cast<double>(1 << (towerLevel - builderLevel));
        coin = coin + paid;
        return paid;
    }
    int BuilderLevel() const override { return builderLevel; }
    int PlayerLevel() const override { return playerLevel; }

    int CurrentMapMaxLevel() const override { return mapMaxLevel; }

    // The index is the class less one, so class 4 sits at index 3.
    const std::array<Ref<TowerData>, 4>& BattleTowerList() const override { return battleTowers; }
    // Null once a test clears nextTower, which stands for having no battle tower to build.
    Ref<TowerData> RandomActiveTower() override { return nextTower; }

    int FactoryLocationCount() const override { return factorySlots; }
    // Bench slots lie one unit apart along x at z = -10, so a tower's x tells its slot.
    Vector3 GetFactoryLocation(int id) const override { return {static_cast<float>(id), 0, -10}; }
    Ref<SceneObject> GetFactoryLockObj(int /*id*/) const override { return nullptr; }
    Ref<SceneObject> GetFactoryLockObj_Unlock(int /*id*/) const override { return nullptr; }
    int StageLocationCount() const override { return stageSlots; }
    // Stage slots lie ten units apart along x, with slot 0 at the origin; slot 1 is at (10, 0, 0).
    Vector3 GetStageLocation(int id) const override { return {10.0f * static_cast<float>(id), 0, 0}; }
    // The pet's spot is the one name known here; another name gives the origin.
    Vector3 GetCustomLocation(std::string_view name) const override {
        return name == "Pet" ? Vector3{5, 1, 5} : Vector3::ZERO;
    }
    // The point is filled in even when there is no path, so callers have to go by the result.
    bool GetSummonPathStart(Vector3& point) const override {
        point = summonStart;
        return hasSummonPath;
    }
    void ShowLocationFull() override { ++fullShown; }
    bool IsPetGround(Vector3 /*point*/) const override { return petGround; }
    Signal<EMapChangedType, Any>& MapChangingEvent() override { return changing; }
    Signal<EMapChangedType, Any>& MapChangeFinishEvent() override { return finished; }

    Ref<PetData> GetCurrentBattlePetData() const override { return battlePet; }

    bool OnAutoCombine() const override { return autoCombine; }
    void UpdateAutoCombine(const std::map<int, Ref<TowerBehavior>>& /*factoryLocation2TowerMap*/,
                           const std::vector<Ref<TowerBehavior>>& /*factoryTowerList*/) override {}

    int MonsterCount() const override { return static_cast<int>(monsters.size()); }
    // Fills the buffer in the order the monsters were added, not by distance or progress, so
    // choosing among them is left to the caller. The search reaches one unit past the radius: a
    // radius of 4 also takes in a monster 4.5 away. It stops once the buffer is full, and entries
    // past the returned count keep their old content.
    int OverlapSphere_Monster(Vector3 point, float radius, TowerRangeBuffer& results) override {
        // Counts the calls, including those that find nothing, which is how the tests measure the
        // query interval.
        ++queries;
        int count = 0;
        for (const Ref<FakeMonster>& monster : monsters) {
            if (count == TOWER_RANGE_QUERY_SIZE) break;
            if (monster->IsValid() && monster->alive && GameUtil::InRange(point, monster->position, radius + 1)) {
                results[static_cast<std::size_t>(count++)] = monster;
            }
        }
        return count;
    }

    /// A monster at the point, listed last.
    Ref<FakeMonster> AddMonster(Vector3 at, float progress) {
        const Ref<FakeMonster> monster = Make<FakeMonster>();
        monster->position = at;
        monster->progress = progress;
        monsters.push_back(monster);
        return monster;
    }

    Value coin = Value(1000);
    // With 1000 coins by default, price stops no build unless a test lowers the coins.
    Value price = Value(10);
    int builderLevel = 1;
    int playerLevel = 1;
    int mapMaxLevel = 0;
    // Filled by TowerTest::Login on each login, as is nextTower, so a test that wants other values
    // sets them afterward.
    std::array<Ref<TowerData>, 4> battleTowers;
    Ref<TowerData> nextTower;
    int factorySlots = 14;
    int stageSlots = 14;
    Vector3 summonStart{0, 0, 100};
    bool hasSummonPath = true;
    int fullShown = 0;
    bool petGround = false;
    Signal<EMapChangedType, Any> changing;
    Signal<EMapChangedType, Any> finished;
    Ref<PetData> battlePet;
    bool autoCombine = false;
    std::vector<Ref<FakeMonster>> monsters;
    int queries = 0;
    // Empty by default, in which case the apply phase does nothing.
    std::function<void()> onApply;
};

/// Writes down what the tower manager announces.
class TowerJournal : public Object, public ITowerManagerCallback {
public:
    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType type) override {
        // A tower built in play gives "spawn 1 build" for id 1; one restored from the saves ends
        // in "load".
        Note("spawn " + std::to_string(tower.m_id) + (type == SpawnTowerType::LoadData ? " load" : " build"));
    }
    void OnSellTower(TowerBehavior& tower, Value coin) override {
        Note("sell " + std::to_string(tower.m_id) + " " + coin.ToIntString());
    }
    void OnDragTower(TowerBehavior& tower, EMoveTowerResult result) override {
        // The result is written as its number, so a merge on the bench by a tower of id 1 reads
        // "drag 1 12".
        Note("drag " + std::to_string(tower.m_id) + " " + std::to_string(static_cast<int>(result)));
    }
    void OnTowerDataChanged(TowerData& towerData) override { Note("data " + std::to_string(towerData.ID)); }
    void OnFinishInitTower() override { Note("finish"); }
    void OnSetStageLock(int id, bool isLock) override {
        Note("stage lock " + std::to_string(id) + (isLock ? " on" : " off"));
    }
    void OnUnlockStage(int id) override { Note("unlock " + std::to_string(id)); }

    void Note(std::string line) { lines.push_back(std::move(line)); }
    // Counts whole lines: "unlock 1" does not match "unlock 10".
    int Count(std::string_view line) const { return static_cast<int>(std::ranges::count(lines, line)); }

    std::vector<std::string> lines;
};

/// A logged-in battle with the sample's tables, four battle towers of classes 1 to 4 (ids 1, 3, 5 and 7) and one
/// more tower of class 1 (id 2), and every neighbour of the towers in `world`.
class TowerTest : public ::testing::Test {
protected:
    TowerTest() {
        battle.tables.LoadSample();
        battle.tables.Put<TowerDataItem>(R"([{"id": 1, "tower_class": 1}, {"id": 3, "tower_class": 2},
            {"id": 5, "tower_class": 3}, {"id": 7, "tower_class": 4}, {"id": 2, "tower_class": 1}])");
        // Runs while the battle's managers are being set up, before they are initialised. It trims
        // them to the two real ones, adds a TowerManager if none is there, and then adds the
        // fakes.
        GameManager::OnBeforeInitManager = [this] {
            GameManager& game = GameManager::Instance();
            BattleFixture::KeepOnlyManagers<EntityManager, TowerManager>();
            if (!game.FindManager<TowerManager>()) game.AddManager(Make<TowerManager>());
            game.AddManager(world);
            // Looked at when the hook runs, so a test has to set realSaves before Login.
            if (realSaves) {
                game.AddManager(Make<GameSaveManager>());
            } else {
                game.AddManager(saves);
            }
        };
    }

    /// The battle towers are the rows' records once the tables are loaded.
    void Login() {
        for (int towerClass = 1; towerClass <= 4; ++towerClass) {
            // Classes 1 to 4 map to the ids 1, 3, 5 and 7. Id 2 is left out, which makes it the
            // spare record for replacing the class 1 tower.
            world->battleTowers[static_cast<std::size_t>(towerClass - 1)] = IndexerStatic::GetTower(2 * towerClass - 1);
        }
        world->nextTower = world->battleTowers[0];
        battle.Login();
        // Comes after the login, so what the manager announces while restoring the layout is not
        // written down.
        Towers().Regist(journal.get());
    }

    TowerManager& Towers() const { return *battle.Game().Get<TowerManager>(); }
    // A slot the map lacks makes `at` throw, while an empty slot gives null. Stage works the same
    // way.
    Ref<TowerBehavior> Factory(int slot) const { return Towers().FactoryLocation2TowerMap().at(slot); }
    Ref<TowerBehavior> Stage(int slot) const { return Towers().StageLocation2TowerMap().at(slot); }
    // The slot must hold a tower, as the pointer is followed without a check.
    static int LevelOf(const Ref<TowerBehavior>& tower) { return tower->m_attacker->Level(); }

    BattleFixture battle;
    // Made once per test and kept across logouts, so values set before a first login still hold at
    // a second one. The same goes for `saves`.
    const Ref<TowerWorld> world = Make<TowerWorld>();
    const Ref<FakeSaves> saves = Make<FakeSaves>();
    /// The local save store in place of `saves`.
    bool realSaves = false;
    const Ref<TowerJournal> journal = Make<TowerJournal>();
};

}  // namespace OrvixLogic
