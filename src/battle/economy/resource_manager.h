#pragma once

#include <cstdint>
#include <vector>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_callbacks.h"
#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "battle/stage/phase_callbacks.h"
#include "battle/time_clock.h"
#include "combat/towers/tower_manager_callback.h"
#include "config/enums/item_enums.h"
#include "config/enums/monster_enums.h"
#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/delegate.h"
#include "platform/core/ordered_map.h"

class RoleData;

namespace OrvixLogic {

class GameSaveManager;
class IEconomyStage;
class PhaseManager;
class ItemData;
class TowerBehavior;
class TowerManager;
class IEconomyTowers;

/// The sources of the kill-coin bonuses, one row each.
enum class EDropCoinIncomeCoefSource : std::int32_t { Relictor, Skill, Science, SeasonBuff, Vip };
/// The sources of the relic-income bonuses.
enum class ERelicIncomeCoefSource : std::int32_t { RelictorEffector, ScienceEffector };

/// What a kill pays for, as the monster manager reads it off the monster and its killer.
struct MonsterKill {
    EMonsterType type = EMonsterType::Normal;
    int coin = 0;                   ///< The coin value of the monster's row.
    float monsterCoinAdditive = 0;  ///< The monster's coin bonuses, summed over its sources.
    bool byTowerUnit = false;       ///< Killed by a tower or the battle pet; not by a summon, nor by nobody.
    float itemCoinAdditive = 0;     ///< The coin bonus of the killer's items; 0 for the pet.
    float towerCoinAdditive = 0;    ///< The killer's own coin bonuses, summed over its sources.
};

/// The battle's economy: the coins that build towers, the builder and player levels with their experience, the
/// currencies that the game server holds, and the prices and coefficients that bonuses raise and lower. Every change
/// reaches the listeners of its interface, first registered first.
///
/// Outside a world boss and a cycle challenge the coins and levels are saved at every change; that is a write to
/// the preferences in memory. Made by `GameManager` for a login and ticked on the fixed step: the automatic builder
/// upgrade, and the stage report to the server every 60 s of battle.
class ResourceManager : public PowerCallback<IResourceCallback, IBuilderChangedCallback, IPlayerChangedCallback>,
                        public ITowerManagerCallback,
                        public IPhaseCallback,
                        public IDynamicFixedManager {
public:
    enum class EUpgradeBuilderResult : std::int32_t {
        Success,
        MaxLevel,
        NotEnoughExp,
        InWorldBoss,
        InCycleChallenge,  ///< Never given.
    };

    /// One row of kill-coin bonuses: `allCoef` for every monster, then `monsterCoef` or `bossCoef` by its type.
    struct UIncomeCoef {
        float allCoef = 0;
        float monsterCoef = 0;
        float bossCoef = 0;
    };

    ResourceManager();

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate(float deltaTime, float gameSpeed) override;

    // Coins.

    Value Coin() const { return m_coin; }
    /// Whether the coins pay for a tower.
    bool CanBuildTower() const;
    /// To the coins a new map starts with; reason `Init`.
    void ResetCoin();
    /// Reason `Init`.
    void SetCoin(Value coin);
    void AddCoin(Value coin, GetCoinType type);
    /// Takes the build price, without checking that the coins suffice, and gives it.
    Value BuildTower();
    /// Pays back part of the build price for the tower, by its attack level, and gives what it paid.
    Value SellTower(TowerBehavior& tower);
    Value SellTower(int towerLevel);
    /// Pays a kill, and a non-boss kill's player experience, and gives the coins paid.
    Value MonsterDead(const MonsterKill& kill);
    /// The build price × 5 for each stage slot that the current map's best level opens.
    Value GetInitCoin() const;
    /// Tells the listeners and, outside the challenge modes, saves the coins.
    void OnCoinChanged(Value old, GetCoinType sourceType);

    /// The coins a level's waves pay, at the current bonuses. -1 stands for the current level or best level.
    Value CalculateEachWaveIncome(int level, int maxLevel);
    /// Pays `deltaTime` seconds offline, up to an hour, at two minutes a wave.
    void CalculateOfflineIncome(int deltaTime);

    /// Cached: the builder growth × (1 + `BuildPriceIncomeCoef`) × the default price.
    Value BuildPrice() const { return m_buildPriceCache; }
    void UpdateBuildPrice();
    /// The coins a monster is worth at the current map level, before bonuses.
    Value MonsterGain() const;

    float BuildPriceIncomeCoef() const { return m_fBuildPriceIncomeCoef; }
    /// Also refreshes the build price and tells the builder listeners.
    void SetBuildPriceIncomeCoef(float value);
    float SellTowerPriceIncomeCoef() const { return m_fSellTowerPriceIncomeCoef; }
    void SetSellTowerPriceIncomeCoef(float value) { m_fSellTowerPriceIncomeCoef = value; }
    /// The product of (1 + `allCoef`) over the kill-coin rows.
    float CoinIncomeCoef() const;
    /// 0 for a source without a row yet, and for a type that is no monster type.
    float GetDropCoinCoef(EDropCoinIncomeCoefSource source, EMonsterType monsterType) const;
    /// Adds rows up to the source's first; a type that is no monster type then stores nothing.
    void SetDropCoinCoef(EDropCoinIncomeCoefSource source, EMonsterType monsterType, float coef);

    // Builder and player levels.

    int BuilderLevel() const { return m_iBuilderLevel; }
    /// Within the level.
    int BuilderExp() const { return m_iBuilderExp; }
    int PlayerLevel() const { return m_iPlayerLevel; }
    /// Within the level.
    int PlayerExp() const { return m_iPlayerExp; }
    bool AutoUpgradeBuilder() const { return m_bAutoUpgradeBuilder; }
    /// Saved at once.
    void SetAutoUpgradeBuilder(bool value);

    /// The builder experience of every boss level up to `maxLevel`, plus `extraExp`.
    static int CalculateBuilderExp(int maxLevel, int extraExp);
    /// From a total experience to a level and the experience within it. With no experience per level, level 1.
    static void CalculateBuilderLevel(int& level, int& exp);
    static void CalculateBuilder(int maxLevel, int extraExp, int& level, int& exp);

    EUpgradeBuilderResult CanUpgradeBuilder() const;
    /// One level per call, when `CanUpgradeBuilder` allows it; else changes nothing.
    EUpgradeBuilderResult TryUpgradeBuilder();
    /// Lost in a world boss.
    void AddBuilderExp(int exp);
    /// Rebuilds the builder from the map's best level and the advert experience; nothing in a world boss.
    void RefreshBuilder(int level, int maxLevel);
    /// At most one level per call; lost at the highest level.
    void AddPlayerExp(int exp);

    // The currencies that the server holds. They change only with its news.

    std::uint32_t Diamond() const { return m_iDiamond; }
    std::uint32_t ReforgeCoin() const { return m_iReforgeCoin; }
    std::uint64_t Relic() const { return m_relic; }
    std::uint32_t EnchantStone() const { return m_enchantStone; }
    std::uint64_t EnchantEssence() const { return m_enchantEssence; }
    std::uint64_t ItemExp() const { return m_itemExp; }
    std::uint32_t Debris() const { return m_debris; }

    float ItemUpgradePriceIncomeCoef() const { return m_fItemUpgradePriceIncomeCoef; }
    void SetItemUpgradePriceIncomeCoef(float value) { m_fItemUpgradePriceIncomeCoef = value; }
    int LegendaryItemMergeCostReduce() const { return m_legendaryItemMergeCostReduce; }
    void SetLegendaryItemMergeCostReduce(int value) { m_legendaryItemMergeCostReduce = value; }
    float RelictorUpgradePriceIncomeCoef() const { return m_fRelictorUpgradePriceIncomeCoef; }
    /// First empties the relic manager's cache of upgrade costs, even for the same value, then stores.
    void SetRelictorUpgradePriceIncomeCoef(float value);
    /// Empties that cache, which belongs to the process: the relics' own source sets it when the program starts.
    static inline Action s_clearRelictorUpgradeCostCache;
    /// The product of (1 + coefficient) over the sources.
    float RelicIncomeCoef() const;
    float GetRelicIncomeCoef(ERelicIncomeCoefSource source) const;
    void SetRelicIncomeCoef(ERelicIncomeCoefSource source, float coef);

    // Costs and yields. Counts beyond what a price can be saturate at the largest, never wrap.

    /// The item experience that breaking up the item gives back.
    std::uint64_t CalculateItemExpByExplodedItem(const ItemData& itemData) const;
    /// For an item of that level.
    std::uint64_t CalculateItemExpByExplodedItem(int itemLevel) const;
    /// The debris that breaking up the item gives back.
    int CalculateDebrisByExplodedItem(const ItemData& itemData) const;
    /// For an item of that quality; 0 for a quality without a record.
    int CalculateDebrisByExplodedItem(EItemQuality quality) const;
    std::uint64_t CalculateItemExpByUpgradeItem(int level) const;
    /// The debris that a merge of items of that quality costs; 0 for a quality without a record.
    int CalculateDebrisBySynthesisItem(EItemQuality quality) const;
    /// `relictorCount` is the number owned after the draw.
    std::uint64_t CalculateRelicCostByDrawRelictor(int relictorCount) const;
    std::uint64_t CalculateRelicCostByRepoRelictor(int relictorCount) const;
    std::uint64_t CalculateRelicCostByUpgradeRelictor(int level, float coef) const;
    std::uint64_t CalculateRelicCostByBreakRelictor(int star, float coef) const;
    int CalculateDiamondCostByExplodedRelictor(int relictorCount) const;
    std::uint64_t CalculateRelicByExplodedRelictor(int relictorCount) const;
    std::uint64_t CalculateBreakthroughCostRelic(int level) const;

    // What the neighbours tell the economy.

    // ITowerManagerCallback. Only the end of the login's layout matters here.
    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) override;
    void OnSellTower(TowerBehavior& tower, Value coin) override;
    void OnDragTower(TowerBehavior& tower, EMoveTowerResult result) override;
    void OnTowerDataChanged(TowerData& towerData) override;
    /// The tower manager has placed the saved towers: the coins of the login, the offline income, the upgrade switch.
    void OnFinishInitTower() override;
    void OnSetStageLock(int id, bool isLock) override;
    void OnUnlockStage(int id) override;

    // IPhaseCallback. Only a completed boss level matters here.
    void OnLevelPrepare(int newLevel, int monsterSeq) override;
    void OnLevelStart(int newLevel, int monsterSeq) override;
    /// A boss level's builder and player experience.
    void OnLevelComplete(int oldLevel, int newLevel) override;
    void OnLevelFail(int oldLevel, int newLevel) override;
    void OnLevelChanged(int oldLevel, int newLevel) override;
    void RechallengeBoss(float difCoef) override;
    void OnMapChanging(EMapChangedType type, Any data);

    // The server's news, under the names of its events.

    /// When the player went offline, in seconds of the server's clock.
    void ntfOfflineTime(int time);
    void ntfDiamondLoad(std::uint32_t value);
    void ntfReforgeLoad(std::uint32_t value);
    void ntfRelicLoad(std::uint64_t value);
    void ntfItemExpLoad(std::uint64_t value);
    void ntfDebrisLoad(std::uint32_t value);
    /// The advert experience rose from `oldValue` to `newValue`.
    void ntfAdsBuilderExp(int oldValue, int newValue);
    void ntfEnchantEssenceLoad(std::uint64_t value);
    void ntfEnchantStoneLoad(std::uint32_t value);

    // The notifications, to every listener of their interface.

    /// Brings the growth caches and the build price to the level first; each listener hears the price right after.
    void OnBuilderLevelChanged(bool isOnLvUp);
    void OnBuilderExpChanged();
    void OnPlayerLevelChanged(int oldLevel, bool hasLevelUp);
    void OnPlayerExpChanged();
    void OnDiamondChanged();
    void OnRelicChanged();
    void OnItemExpChanged();
    void OnDebrisChanged();
    void OnEnchantStoneChanged();
    void OnEnchantEssenceChanged();

private:
    void OnValueCacheUpdate(BigValueCacheManager::EValueCacheType type);
    void RestorePlayer(RoleData& role);
    void RestoreBuilder(RoleData& role);
    void SaveBuilder();
    void SendStageReport();
    RoleData& Role() const;
    bool InWorldBoss() const;
    bool InCycleChallenge() const;
    /// The current map's best level, or 0 while no stage flow runs.
    int CurrentMapMaxLevel() const;
    int StageUnlockCount(int level) const;

    Value m_buildPriceCache;
    int m_offlineTimeCache = -1;  ///< Seconds still to pay when above 0.
    Value m_coin;
    int m_iBuilderExp = 0;
    int m_iBuilderLevel = 1;
    std::uint32_t m_iDiamond = 0;
    std::uint32_t m_iReforgeCoin = 0;
    std::uint64_t m_relic = 0;
    std::uint32_t m_enchantStone = 0;
    std::uint64_t m_enchantEssence = 0;
    std::uint64_t m_itemExp = 0;
    std::uint32_t m_debris = 0;
    int m_iPlayerLevel = 1;
    int m_iPlayerExp = 0;
    bool m_bAutoUpgradeBuilder = false;
    float m_fBuildPriceIncomeCoef = 0;
    float m_fSellTowerPriceIncomeCoef = 0;
    float m_fItemUpgradePriceIncomeCoef = 0;
    int m_legendaryItemMergeCostReduce = 0;
    float m_fRelictorUpgradePriceIncomeCoef = 0;
    std::vector<UIncomeCoef> m_fDropCoinIncomeCoefList;  ///< By `EDropCoinIncomeCoefSource`.
    std::vector<float> m_relicIncomeCoefList;            ///< By `ERelicIncomeCoefSource`.
    GameManager* m_manager = nullptr;
    Ref<IEconomyStage> m_phaseManager;
    Ref<IEconomyTowers> m_towerManager;
    TowerManager* m_towerListeners = nullptr;  ///< Whose listener this is, while registered.
    PhaseManager* m_phaseListeners = nullptr;  ///< The same.
    GameSaveManager* m_gameSaveManager = nullptr;
    Ref<IMapEvents> m_mapEvents;  ///< While subscribed.
    float m_sycnTimer = 60;       ///< Seconds of battle until the next stage report.
    Ref<TimeClock> m_autoUpgradeClock;
    OrderedMap<int, int> m_tempMonsterCountDict;  ///< Monster id to count, reused by each wave's income.
};

}  // namespace OrvixLogic
