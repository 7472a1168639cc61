#pragma once

#include <map>
#include <optional>
#include <vector>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/economy_links.h"
#include "battle/economy/resource_callbacks.h"
#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "battle/move_tower_result.h"
#include "battle/stage/phase_callbacks.h"
#include "combat/towers/tower_links.h"
#include "combat/towers/tower_manager_callback.h"
#include "effects/targets/effect_services.h"
#include "framework/listeners/enhance_class_static.h"
#include "platform/core/any.h"
#include "progression/inventory/inventory_manager_callback.h"

class PetData;
class TowerData;

namespace Drovik {
class BagWeapon;
}

namespace OrvixLogic {

class InventoryManager;
class PetBehavior;
class PhaseManager;
class ResourceManager;
class TowerBehavior;

/// The tower manager as the module and the other managers see it.
class ITowerManager {
public:
    virtual ~ITowerManager() = default;

    virtual int StageUnlockCount() const = 0;
    virtual int StageTowerCount() const = 0;
    virtual int FactoryTowerCount() const = 0;
    virtual float BuildBetterChance() const = 0;
    virtual void SetBuildBetterChance(float value) = 0;
    virtual int BuildBetterLevel() const = 0;
    virtual void SetBuildBetterLevel(int value) = 0;
    virtual const std::map<int, bool>& FactoryLockMap() const = 0;
    virtual const std::map<int, Ref<TowerBehavior>>& FactoryLocation2TowerMap() const = 0;
    virtual const std::map<int, bool>& StageLockMap() const = 0;
    virtual const std::map<int, Ref<TowerBehavior>>& StageLocation2TowerMap() const = 0;
    virtual std::vector<Ref<TowerBehavior>> GetAllTowers(bool containsPet) const = 0;
    virtual const std::vector<Ref<TowerBehavior>>& GetStageTowers() const = 0;
    virtual const std::vector<Ref<TowerBehavior>>& GetFactoryTowers() const = 0;
    virtual const std::vector<Ref<TowerBehavior>>& GetOtherTowers() const = 0;
    virtual bool GetStageLockByLocation(int location) const = 0;
    virtual bool GetFactoryLockByLocation(int location) const = 0;
    virtual void SetStageLocationLock(int id, bool isLock) = 0;
    virtual void SetFactoryLocationLock(int id, bool isLock) = 0;
    virtual int GetFactoryUnlockCountByLevel(int level) const = 0;
    virtual int GetStageUnlockCountByLevel(int level) const = 0;
    virtual void SetSellTowerValid(bool valid) = 0;
    virtual void SetMoveTowerToStageValid(bool valid) = 0;
    virtual void RecoverTower(const Ref<TowerBehavior>& tower) = 0;
    virtual EMoveTowerResult TryMoveTowerToStage(const Ref<TowerBehavior>& sourceTower, int targetLocationId) = 0;
    virtual EMoveTowerResult TryMoveTowerToFactory(const Ref<TowerBehavior>& sourceTower, int targetLocationId,
                                                   bool isAutoCombine) = 0;
    virtual bool TrySpawnAtFactory() = 0;
    virtual int SpawnAtStage(int towerId, int locationId, SpawnTowerType spawnTowerType) = 0;
    virtual int SpawnAtFactory(int towerId, int locationId, SpawnTowerType spawnTowerType) = 0;
    virtual Ref<PetBehavior> SpawnPet(const Ref<PetData>& pet) = 0;
    virtual std::vector<int> GetNoneAndUnlockStageLocationList() const = 0;
};

/// Owns the battle's tower units: the towers on the two rows of slots, the bench (factory slots, shared by every map,
/// where new towers appear) and the stage slots of the current map, from which they attack; and the battle pet,
/// which fights outside the slots. Each slot is locked until the player level (bench) or the map's best level
/// (stage) reaches its threshold. It builds, moves, merges and sells towers on the player's request, restores the
/// saved layout at the login and after a challenge, and saves the layout after each change outside the challenges.
///
/// The units belong to the entity manager; a destroyed one leaves its list and slot through its destroy callback.
/// The maps walk in ascending slot order. Main thread only.
class TowerManager : public EnhanceClassStatic<ITowerManagerCallback>,
                     public ITowerManager,
                     public IManager,
                     public IEconomyTowers,
                     public IPhaseCallback,
                     public IBuilderChangedCallback,
                     public IPlayerChangedCallback,
                     public IInventoryManagerCallback,
                     public ITowerRangeQuery,
                     public ITowerDamageSources {
public:
    /// Levels above the builder level that a tower may have.
    static constexpr int MAX_LEVEL_ABOVE_BUILDER = 10;
    /// The message tip when the bench is full.
    static constexpr unsigned LOCATION_FULL_TIP = 109001;
    /// Seconds that the stage towers take to face the summon path at a level's start.
    static constexpr float LEVEL_START_TURN_SECONDS = 0.8f;
    /// The yaw in degrees with which the pet stands.
    static constexpr float PET_YAW = -135;

    TowerManager();

    // ITowerManager: the queries.
    int StageUnlockCount() const override;
    int StageTowerCount() const override { return static_cast<int>(m_stageTowerList.size()); }
    int FactoryTowerCount() const override { return static_cast<int>(m_factoryTowerList.size()); }
    float BuildBetterChance() const override { return m_fBuildBetterChance; }
    void SetBuildBetterChance(float value) override { m_fBuildBetterChance = value; }
    int BuildBetterLevel() const override { return m_iBuilderBetterLevel; }
    void SetBuildBetterLevel(int value) override { m_iBuilderBetterLevel = value; }
    const std::map<int, bool>& FactoryLockMap() const override { return m_factoryLockMap; }
    const std::map<int, Ref<TowerBehavior>>& FactoryLocation2TowerMap() const override {
        return m_factoryLocation2TowerMap;
    }
    const std::map<int, bool>& StageLockMap() const override { return m_stageLockMap; }
    const std::map<int, Ref<TowerBehavior>>& StageLocation2TowerMap() const override {
        return m_stageLocation2TowerMap;
    }
    /// A new list: the pet when `containsPet`, then the stage towers, then the bench towers.
    std::vector<Ref<TowerBehavior>> GetAllTowers(bool containsPet) const override;
    const std::vector<Ref<TowerBehavior>>& GetStageTowers() const override { return m_stageTowerList; }
    const std::vector<Ref<TowerBehavior>>& GetFactoryTowers() const override { return m_factoryTowerList; }
    const std::vector<Ref<TowerBehavior>>& GetOtherTowers() const override { return m_otherTowerList; }
    /// False for a slot that the map does not hold.
    bool GetStageLockByLocation(int location) const override;
    bool GetFactoryLockByLocation(int location) const override;
    /// The number of leading thresholds at or below the level, within [1, the map's slot count].
    int GetFactoryUnlockCountByLevel(int level) const override;
    int GetStageUnlockCountByLevel(int level) const override;
    /// The stage slots, ascending, that are open and empty.
    std::vector<int> GetNoneAndUnlockStageLocationList() const override;
    /// The stage towers and then the pet, of those valid, placed and not dragged, within `radius` + 1 of the point
    /// on the ground plane, until `results` is full.
    int OverlapSphere_Tower(Vector3 point, float radius, RangeQueryBuffer& results) override;

    // ITowerDamageSources: what the tower-damage effects read, each as its manager answers it; neutral without one.
    Ref<TowerData> BattleTower(int towerClass) override;
    Ref<TowerAdditive> GetItemTowerAdditive(TowerData& towerData) override;
    Ref<TowerAdditive> GetRelicTowerAdditive(TowerData& towerData) override;
    Ref<TowerAdditive> GetScienceTowerAdditive(TowerData& towerData) override;
    Ref<TowerAdditive> GetCycleSkillTowerAdditive(TowerData& towerData) override;
    std::vector<Ref<TowerAdditive>> RelicAmplifyList() override;
    Value GetTowerItemDamage(int towerClass) override;
    float GetTowerItemSetReward(TowerData& towerData) override;
    float GetItemQualityDamage() override;
    Value GetRelictorDamagePercentAdditive() override;
    float GetStarDamageAmplify() override;
    double GetEnchantDamageByTowerData(TowerData& towerData) override;
    int BattlePetLevel() override;
    float GetPetDamagePercent(int towerClass) override;
    double GetTowerRuneStoneDamageAdd(int towerId) override;
    int BuilderLevel() override;
    Value PetLevelDamageCache() override;
    Value CalculateDamage(int level, int petLevel, float damage, float additiveDamagePercent,
                          Value itemTowerClassPercentAdditive, float itemSetRewardPercentAdditive,
                          float itemQualityDamagePercentAdditive, Value relictorPercentAdditive,
                          float relictorStarPercentAdditive, double relictorEnchantDamagePercent,
                          float petPercentAdditive, double runeStoneAdditive) override;

    // ITowerManager: the slots and units.

    /// Tells the listeners.
    void SetStageLocationLock(int id, bool isLock) override;
    /// Shows the slot's lock or unlock object.
    void SetFactoryLocationLock(int id, bool isLock) override;
    /// Makes the tower, at the builder level, and puts it on the slot, in place of any; gives its index in the row's
    /// list. -1, and nothing made, for an id that names no tower.
    int SpawnAtFactory(int towerId, int locationId, SpawnTowerType spawnTowerType) override;
    int SpawnAtStage(int towerId, int locationId, SpawnTowerType spawnTowerType) override;
    /// Makes the pet's unit at the map's "Pet" point, in place of any pet unit; null for a pet without a tower.
    Ref<PetBehavior> SpawnPet(const Ref<PetData>& pet) override;

    // ITowerManager: the player's requests.

    /// Builds a random battle tower on the first open, empty bench slot. False when the coins fall short, the bench
    /// is full or there is no tower to build; then nothing is paid.
    bool TrySpawnAtFactory() override;
    /// Moves the tower onto the stage slot, swapping it with the tower there or merging the two when they are equal.
    EMoveTowerResult TryMoveTowerToStage(const Ref<TowerBehavior>& sourceTower, int targetLocationId) override;
    /// The same onto a bench slot. A target tower whose merge is being shown refuses, unless `isAutoCombine`.
    EMoveTowerResult TryMoveTowerToFactory(const Ref<TowerBehavior>& sourceTower, int targetLocationId,
                                           bool isAutoCombine) override;
    /// Sells the tower; nothing while selling is blocked, and for a tower on no slot.
    void RecoverTower(const Ref<TowerBehavior>& tower) override;
    /// Blocks nest: `false` adds one, `true` takes one away, never below none.
    void SetSellTowerValid(bool valid) override;
    void SetMoveTowerToStageValid(bool valid) override;

    /// The bench slots of the towers equal to the source, the last-listed first; none while automatic combining is on.
    std::optional<std::vector<int>> GetSameTowerInFactory(const Ref<TowerBehavior>& sourceTower) const;
    std::vector<int> GetSameTowerInStage(const Ref<TowerBehavior>& sourceTower) const;
    /// The slots of the other towers of the list that are equal to the source, from the last of the list.
    std::vector<int> GetSameTower(const Ref<TowerBehavior>& sourceTower,
                                  const std::vector<Ref<TowerBehavior>>& towers) const;
    /// Lets the automatic combining merge equal bench towers.
    void UpdateCombine();

    // What the neighbours announce.

    // IPhaseCallback.
    void OnLevelPrepare(int newLevel, int monsterSeq) override;
    /// The stage towers turn toward the start of the summon path; the pet stands idle.
    void OnLevelStart(int newLevel, int monsterSeq) override;
    /// The pet turns to the front and cheers.
    void OnLevelComplete(int oldLevel, int newLevel) override;
    void OnLevelFail(int oldLevel, int newLevel) override;
    /// Opens the stage slots that the map's best level has reached.
    void OnLevelChanged(int oldLevel, int newLevel) override;
    void RechallengeBoss(float difCoef) override;
    /// Opens the bench slots that the level has reached; nothing is locked again.
    void OnPlayerLevelChanged(int oldLevel, int newLevel, bool hasLevelUp) override;
    void OnPlayerExpChanged(int exp) override;
    /// Raises every tower below the level to it.
    void OnBuilderLevelChanged(int level, bool isLevelUp) override;
    void OnBuilderExpChanged(int level, int exp) override;
    void OnBuilderPriceChanged(Value price) override;
    /// A growth cache changed: every tower works out its base damage again.
    void OnValueCacheUpdate(BigValueCacheManager::EValueCacheType type);
    /// The towers of the class take the new battle tower, keeping their levels; nothing when the class lost it.
    void OnTowerActiveChanged(int towerClass, const Ref<TowerData>& towerData) override;
    void OnUnlockTower(TowerData& towerData) override;
    void OnTowerItemChanged(int towerClass, UTowerItemRelativeData& relativeData,
                            const std::vector<Ref<ItemData>>& handleItems) override;
    void OnItemListChanged() override;
    void OnUpgradeItem(int towerClass, ItemData& itemData, int oldLevel, int newLevel) override;
    void OnExplodedItem(const std::vector<Ref<ItemData>>& itemList) override;
    void OnSynthesisItem(ItemData& itemData, EItemQuality quality) override;
    /// Replaces the pet unit; null leaves none.
    void OnPetChanged(const Ref<PetData>& pet);
    void OnMapChanging(EMapChangedType type, Any data);
    void OnMapChangeFinish(EMapChangedType type, Any data);
    /// The server's items, once the inventory has read them: a saved layout that waited for its battle towers comes
    /// back now, and only then is it saved again.
    void ntfAllItemLoad(const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons);

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

private:
    /// Which row a tower move lands on.
    enum class Row { Factory, Stage };

    Ref<TowerBehavior> Spawn(int towerId, SpawnTowerType type);
    Ref<PetBehavior> Spawn(const Ref<PetData>& pet, SpawnTowerType type);
    /// Gives the new unit its record and the builder level, and announces it.
    void Prepare(TowerBehavior& tower, const Ref<TowerData>& data, SpawnTowerType type);
    int Place(const Ref<TowerBehavior>& tower, Row row, int locationId);
    void DestroyCallback(UnitEntity& unit);
    /// Restores the saved layout and saves what came back; while the inventory has no battle tower yet, the save is
    /// left as it is, for the items to restore.
    void LoadTower();
    void LoadRow(Row row, const std::vector<Vector2Int>& saved, int unlocked);
    void LoadPet();
    void DestroyPets();
    void CheckAndSetUnlockList(const std::vector<int>& nowList);
    /// Every slot of both rows open and empty, for a challenge.
    void UnlockAndEmptyAll();
    void LockByLevels();
    /// Drops the row's slots at and past the map's count, which an earlier map may have had.
    void TrimRow(Row row);
    void SetLocationLock(Row row, int id, bool isLock);

    /// Holds its own reference to the tower: the caller's may be a slot entry that the move empties.
    EMoveTowerResult TryMoveTower(Ref<TowerBehavior> sourceTower, Row targetRow, int targetLocationId,
                                  bool isAutoCombine);
    void MoveTower(const Ref<TowerBehavior>& source, Row sourceRow, Row targetRow, int targetLocationId);
    void MergeTower(const Ref<TowerBehavior>& source, Row sourceRow, TowerBehavior& target);
    void SwapTower(const Ref<TowerBehavior>& source, Row sourceRow, const Ref<TowerBehavior>& target, Row targetRow);
    /// Sets the tower on the slot's place of the row.
    void PutOn(TowerBehavior& tower, Row row, int locationId);
    static bool IsSameTower(const TowerBehavior& a, const TowerBehavior& b);
    /// The row whose list holds the tower as its flag says; false when neither does.
    bool FindRow(const TowerBehavior& tower, Row& row) const;

    void SaveLayout(Row row);
    void SaveLayouts();
    bool InChallenge() const;

    std::map<int, bool>& LockMap(Row row) { return row == Row::Stage ? m_stageLockMap : m_factoryLockMap; }
    std::map<int, Ref<TowerBehavior>>& SlotMap(Row row);
    std::vector<Ref<TowerBehavior>>& TowerList(Row row);
    Vector3 LocationOf(Row row, int locationId) const;
    int SlotCount(Row row) const;
    int BuilderLevel() const;
    int PlayerLevel() const;
    int CurrentMapMaxLevel() const;

    std::map<int, bool> m_factoryLockMap;                          ///< True for a locked slot.
    std::map<int, Ref<TowerBehavior>> m_factoryLocation2TowerMap;  ///< Null for an empty slot.
    std::vector<Ref<TowerBehavior>> m_factoryTowerList;
    std::map<int, bool> m_stageLockMap;
    std::map<int, Ref<TowerBehavior>> m_stageLocation2TowerMap;
    std::vector<Ref<TowerBehavior>> m_stageTowerList;
    std::vector<Ref<TowerBehavior>> m_otherTowerList;  ///< The battle pet.
    int m_iSellTowerMask = 0;
    int m_iMoveTowerToStageMask = 0;
    float m_fBuildBetterChance = 0;
    int m_iBuilderBetterLevel = 0;
    GameManager* m_manager = nullptr;
    ResourceManager* m_economy = nullptr;       ///< Whose builder and player listener this is, while registered.
    InventoryManager* m_inventory = nullptr;    ///< Whose listener this is, while registered.
    PhaseManager* m_phaseListeners = nullptr;   ///< Whose listener this is, while registered.
    std::vector<Ref<Object>> m_neighbourLinks;  ///< The adaptors over neighbours that have no link of their own.
    // The neighbours, found among the login's managers, which outlive every `OnDestroy`.
    ITowerPets* m_petManager = nullptr;
    ITowerStageFlow* m_phaseManager = nullptr;
    ITowerMap* m_gameMapManager = nullptr;
    ITowerEconomy* m_resourceManager = nullptr;
    ITowerSaveStore* m_gameSaveManager = nullptr;
    ITowerInventory* m_inventoryManager = nullptr;
    ITowerAutoCombine* m_autoCombineManager = nullptr;
    std::vector<int> lastUnlockIdList;  ///< The stage slots that the thresholds opened at the last level change.
    bool m_bIsLockStageObj = true;      ///< Until the login's end: the level changes open slots silently.
    bool m_bLayoutAwaitsItems = false;  ///< The saved layout is still to be restored, once the items have come.
};

}  // namespace OrvixLogic
