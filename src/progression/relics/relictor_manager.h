#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/economy/resource_callbacks.h"
#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/monsters/monster_links.h"
#include "combat/towers/tower_damage_links.h"
#include "config/enums/damage_type.h"
#include "config/enums/item_enums.h"
#include "config/enums/tower_enums.h"
#include "effects/pets/pet_links.h"
#include "effects/pets/pet_manager.h"
#include "effects/targets/effect_services.h"
#include "framework/comm_macro.h"
#include "framework/containers/multi_value.h"
#include "framework/enums/additive_source.h"
#include "framework/listeners/enhance_class_static.h"
#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/object.h"
#include "platform/core/ordered_map.h"
#include "progression/inventory/inventory_manager_callback.h"
#include "progression/relics/relictor_data.h"
#include "runestones/rune_stone_manager_callback.h"

class TowerData;

namespace Drovik {
class Artifact;
class ArtifactEnchant;
class EnchantAttr;
}  // namespace Drovik

namespace OrvixLogic {

class GameManager;
class IMapEvents;
class IPhaseManager;
class InventoryManager;
class ResourceManager;
class RuneStoneManager;
class TowerAdditive;

/// Hears of the relics' changes: the module's relic screens. Called in the order of registration.
class IRelictorManagerCallback {
public:
    virtual ~IRelictorManagerCallback() = default;

    virtual void OnDrawRelictor(RelictorData& relictorData) = 0;
    virtual void OnRepoRelictor(RelictorData& relictorData) = 0;
    virtual void OnUpgradeRelictor(RelictorData& relictorData, int oldStar, int oldLevel) = 0;
    /// `relictorCount` is the number of owned relics after the dissolve + 1.
    virtual void OnExplodedRelictor(RelictorData& relictorData, int relictorCount) = 0;
    virtual void OnBreakthrough() = 0;
    virtual void OnRelictorEnchantChanged(RelictorData& relictorData) = 0;
};

/// The relics as the module's screens and the other managers see them.
class IRelictorManager {
public:
    enum class ETryDrawRelictorResult : std::int32_t { Success, GetAllAlready, NotEnoughDiamond };
    enum class ETryUpgradeRelictorResult : std::int32_t { Success, MaxLevel, NeedBreakthrough, NotEnoughRelic };
    enum class ECanBreakthroughResult : std::int32_t { Success, NotEnoughRelic, MismatchCondition, MaxLevel };
    enum class ECanUpgradeResearchResult : std::int32_t {
        Success,
        NotEnoughRelic,
        NotEnoughDiamond,
        NeedHigherStage,
        NeedHigherBreakthroughLevel,
        MaxLevel,
    };
    enum class ECanUnlockEnchantResult : std::int32_t { Success, OutOfSlot, OutOfEnchantStone, UnlockAlready };
    enum class ECanRefreshEnchantResult : std::int32_t { Success, OutOfEnchantEssence, NotYetUnlock, InvalidMask };

    /// A breakthrough level: what it takes and what it gives. Level 0 is all zeros.
    class UBreakthroughLevelData : public Object {
    public:
        int m_id = 0;
        int m_count = 0;  ///< Owned relics needed, all at `m_level` at least.
        int m_level = 0;  ///< The relics' level cap.
        float m_additive = 0;
    };

    /// A research level. Level 0 is all zeros: no relic may carry enchants.
    class UResearchLevelData : public Object {
    public:
        int level = 0;
        int needStage = 0;
        int needBreakthroughLevel = 0;  ///< Compared with the relic level cap of the breakthrough.
        std::uint64_t upgradeRelicCost = 0;
        int upgradeDiamondCost = 0;
        int unlockCount = 0;  ///< Relics that may carry enchants.
        int outputPerMin = 0;
        std::vector<int> rewards;
        std::uint64_t essenceReward = 0;
        std::uint64_t maxOutput = 0;
    };

    virtual ~IRelictorManager() = default;

    virtual const std::vector<Ref<RelictorData>>& RelictorList() const = 0;
    virtual const std::vector<Ref<RelictorData>>& RelictorRepoList() const = 0;
    virtual const std::vector<Ref<RelictorData>>& ValidRelictorList() const = 0;
    virtual int BreakthroughLevel() const = 0;
    virtual const std::map<int, Ref<UBreakthroughLevelData>>& BreakthroughLevelDataMap() const = 0;
    virtual std::int16_t ResearchLevel() const = 0;
    virtual int UnlockedEnchantCount() const = 0;
    virtual const std::vector<Ref<UResearchLevelData>>& ResearchLevelRewardDataList() const = 0;
    virtual float StarDamageAmplifyIncome() const = 0;
    virtual void SetStarDamageAmplifyIncome(float value) = 0;
    virtual float NoHealBuffDurationIncomeCoef() const = 0;
    virtual void SetNoHealBuffDurationIncomeCoef(float value) = 0;
    virtual float VisibleBuffDurationIncomeCoef() const = 0;
    virtual void SetVisibleBuffDurationIncomeCoef(float value) = 0;
    virtual float GetStarDamageAmplify() = 0;
    virtual Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) = 0;
    virtual Ref<TowerAdditive> GetPetAdditive() = 0;
    virtual Value GetRelictorDamagePercentAdditive() = 0;
    virtual void RefreshPetAdditive() = 0;
    virtual void RefreshTowerAdditive(int towerClass) = 0;
    virtual void RefreshDamagePercentAdditive() = 0;
    virtual void RefreshStarDamage() = 0;
    virtual ETryDrawRelictorResult TryDrawRelictor() = 0;
    virtual bool TryRepoRelictor(RelictorData& relic) = 0;
    virtual float GetBreakthroughLevelCostCoef(int level) const = 0;
    virtual ETryUpgradeRelictorResult TryUpgradeRelictor(RelictorData& relic, int num) = 0;
    virtual bool TryExplodedRelictor(RelictorData& relic) = 0;
    virtual Ref<UBreakthroughLevelData> GetCurrentBreakthroughLevelData() const = 0;
    virtual bool IsBreakthroughMaxLevel() const = 0;
    virtual ECanBreakthroughResult CanBreakthrough() const = 0;
    virtual ECanBreakthroughResult TryBreakthrough() = 0;
    virtual bool IsResearchMaxLevel() const = 0;
    virtual Ref<UResearchLevelData> GetResearchLevelData(int level) const = 0;
    virtual ECanUpgradeResearchResult CanUpgradeResearch() const = 0;
    virtual ECanUpgradeResearchResult TryUpgradeResearch() = 0;
    virtual ECanUnlockEnchantResult CanUnlockEnchant(const RelictorData& relic) const = 0;
    virtual ECanUnlockEnchantResult TryUnlockEnchant(RelictorData& relic) = 0;
    virtual ECanRefreshEnchantResult CanRefreshEnchant(const RelictorData& relic, std::uint8_t mask) const = 0;
    virtual ECanRefreshEnchantResult TryRefreshEnchant(RelictorData& relic, CommMacro::ENCHANTING_SCROLL_TYPE type,
                                                       std::uint8_t mask) = 0;
    virtual void RefreshEnchantDamage() = 0;
    virtual double GetEnchantDamageByTowerData(const TowerData& towerData) = 0;
    virtual double GetEnchantDamageByDamageType(EDamageType type) = 0;
    virtual float GetDamageAmplify(ERelictorAmplifySource source, int relicId) const = 0;
    virtual void SetDamageAmplify(ERelictorAmplifySource source, int relicId, float value) = 0;
};

/// The player's relics as the game server reports them: which are still to be drawn, which are owned and which were
/// dissolved, with their levels and stars, the breakthrough and research levels that cap and multiply them, and their
/// enchants. Each relic request is checked here, sent through the role record and shown as the relic wait mask; the
/// relics change only when the server answers. An owned, active relic applies its effect to the battle, and the
/// relics' bonuses are gathered into the records and factors that towers and monsters read on every hit: worked out
/// when their inputs change, never on the battle's path. All of them are off in the world boss and the cycle
/// challenge. Nothing is stored on the device.
///
/// Data from the server that names no relic, or a relic in the wrong list, is logged and changes nothing.
class RelictorManager : public EnhanceClassStatic<IRelictorManagerCallback>,
                        public IManager,
                        public IRelictorManager,
                        public IInventoryManagerCallback,
                        public IPetManagerCallback,
                        public IBuilderChangedCallback,
                        public IRuneStoneManagerCallback,
                        public ITowerRelics,
                        public IPetRelics,
                        public IMonsterRelics,
                        public IBuffDurationCoefs {
public:
    /// The server events, in the order they are registered.
    static constexpr std::array<std::string_view, 11> SERVER_EVENTS = {
        "ntfAllRelictorLoad",       "ntfArtifactEnchantInfo",      "respDrawRelictor",
        "respRepoRelictor",         "respExplodedRelictor",        "respUpLevelArtifact",
        "respBreakThroughArtifact", "respUplevelArtifactResearch", "respUnlockArtifactEnchant",
        "respSaveEnchantAttrs",     "ntfResearchLevelChanged",
    };
    /// The tower classes, `ETowerType` `All` to `Summon`.
    static constexpr int TOWER_RECORD_COUNT = 5;
    static constexpr int QUALITY_COUNT = 5;  ///< `Normal` to `Myth`.

    RelictorManager();
    ~RelictorManager() override;

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

    // IRelictorManager.
    const std::vector<Ref<RelictorData>>& RelictorList() const override { return m_relictorList; }
    const std::vector<Ref<RelictorData>>& RelictorRepoList() const override { return m_relictorRepoList; }
    const std::vector<Ref<RelictorData>>& ValidRelictorList() const override { return m_validRelictorList; }
    int BreakthroughLevel() const override { return m_breakthroughLevel; }
    const std::map<int, Ref<UBreakthroughLevelData>>& BreakthroughLevelDataMap() const override {
        return m_breakthroughLevelDataMap;
    }
    std::int16_t ResearchLevel() const override { return m_researchLevel; }
    int UnlockedEnchantCount() const override { return m_unlockedEnchantCount; }
    const std::vector<Ref<UResearchLevelData>>& ResearchLevelRewardDataList() const override {
        return m_researchLevelRewardDataList;
    }
    // Figures that the relic effects write.
    float StarDamageAmplifyIncome() const override { return m_starDamageAmplifyIncome; }
    /// Refreshes the star damage.
    void SetStarDamageAmplifyIncome(float value) override;
    float NoHealBuffDurationIncomeCoef() const override { return m_noHealBuffDurationIncomeCoef; }
    void SetNoHealBuffDurationIncomeCoef(float value) override { m_noHealBuffDurationIncomeCoef = value; }
    float VisibleBuffDurationIncomeCoef() const override { return m_visibleBuffDurationIncomeCoef; }
    void SetVisibleBuffDurationIncomeCoef(float value) override { m_visibleBuffDurationIncomeCoef = value; }
    // What the battle reads on every hit.
    /// 0 in the two challenges.
    float GetStarDamageAmplify() override;
    /// The record of the row's class, the same object for every tower of a class.
    Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) override;
    Ref<TowerAdditive> GetPetAdditive() override;
    /// Zero in the two challenges.
    Value GetRelictorDamagePercentAdditive() override;
    // Recomputing the figures.
    void RefreshPetAdditive() override;
    void RefreshTowerAdditive(int towerClass) override;
    void RefreshDamagePercentAdditive() override;
    void RefreshStarDamage() override;
    // Requests: checked here, sent and shown as the wait mask; the state changes with the answer.
    ETryDrawRelictorResult TryDrawRelictor() override;
    bool TryRepoRelictor(RelictorData& relic) override;
    /// The coefficient of the first range that holds the level, bounds included; 1 when none does.
    float GetBreakthroughLevelCostCoef(int level) const override;
    ETryUpgradeRelictorResult TryUpgradeRelictor(RelictorData& relic, int num) override;
    bool TryExplodedRelictor(RelictorData& relic) override;
    /// The record of the current breakthrough level; the level-0 record when the table lacks it.
    Ref<UBreakthroughLevelData> GetCurrentBreakthroughLevelData() const override;
    bool IsBreakthroughMaxLevel() const override;
    ECanBreakthroughResult CanBreakthrough() const override;
    ECanBreakthroughResult TryBreakthrough() override;
    bool IsResearchMaxLevel() const override;
    /// Null for a level that has no record.
    Ref<UResearchLevelData> GetResearchLevelData(int level) const override;
    ECanUpgradeResearchResult CanUpgradeResearch() const override;
    ECanUpgradeResearchResult TryUpgradeResearch() override;
    ECanUnlockEnchantResult CanUnlockEnchant(const RelictorData& relic) const override;
    ECanUnlockEnchantResult TryUnlockEnchant(RelictorData& relic) override;
    ECanRefreshEnchantResult CanRefreshEnchant(const RelictorData& relic, std::uint8_t mask) const override;
    ECanRefreshEnchantResult TryRefreshEnchant(RelictorData& relic, CommMacro::ENCHANTING_SCROLL_TYPE type,
                                               std::uint8_t mask) override;
    void RefreshEnchantDamage() override;
    /// 1 in the two challenges.
    double GetEnchantDamageByTowerData(const TowerData& towerData) override;
    double GetEnchantDamageByDamageType(EDamageType type) override;
    /// By relic id, 0 for every relic; 0 when the source has no map yet or the id is absent.
    float GetDamageAmplify(ERelictorAmplifySource source, int relicId) const override;
    /// Makes the source's map if needed, stores the value and refreshes the relics' damage.
    void SetDamageAmplify(ERelictorAmplifySource source, int relicId, float value) override;

    /// By relic id; null for an id that names no relic.
    Ref<RelictorData> GetRelictor(int id) const;
    /// The amplification table that towers multiply into their damage; the complex relic effects write its entries.
    MultiValue<ERelictorDamageAmplifySource, TowerAdditive>& MultiAdditive() { return *m_multiAdditive; }
    const std::vector<Ref<TowerAdditive>>& DamageAmplifyList() const override { return m_multiAdditive->m_list; }
    /// The relic price of `num` upgrade steps; `realNum` is how many of them the cap allows.
    std::uint64_t GetUpgradeCost(const RelictorData& relic, int num, int& realNum, bool useCache);
    /// Empties the process's upgrade price cache: the economy calls it when the upgrade discount changes.
    static void ClearUpgradeCostCache();

    // Server events.
    void ntfAllRelictorLoad(const std::vector<Ref<Drovik::Artifact>>& artifacts);
    void ntfArtifactEnchantInfo(const std::vector<Ref<Drovik::ArtifactEnchant>>& enchants);
    void respDrawRelictor(std::uint32_t errorCode, std::uint32_t id);
    void respRepoRelictor(std::uint32_t errorCode, std::uint32_t id);
    void respExplodedRelictor(std::uint32_t errorCode, std::uint32_t id);
    void respUpLevelArtifact(std::uint32_t errorCode, int id, int level, int star);
    void respBreakThroughArtifact(std::uint32_t errorCode, int level);
    void respUplevelArtifactResearch(std::int16_t level);
    void respUnlockArtifactEnchant(int id, const std::vector<Ref<Drovik::EnchantAttr>>& attributes);
    void respSaveEnchantAttrs(int id, const std::vector<Ref<Drovik::EnchantAttr>>& attributes);
    void ntfResearchLevelChanged(std::int16_t level);

    // IInventoryManagerCallback.
    void OnUnlockTower(TowerData& towerData) override;
    void OnTowerActiveChanged(int towerClass, const Ref<TowerData>& towerData) override;
    void OnTowerItemChanged(int towerClass, UTowerItemRelativeData& relativeData,
                            const std::vector<Ref<ItemData>>& handleItems) override;
    void OnItemListChanged() override;
    void OnUpgradeItem(int towerClass, ItemData& itemData, int oldLevel, int newLevel) override;
    void OnExplodedItem(const std::vector<Ref<ItemData>>& itemList) override;
    void OnSynthesisItem(ItemData& itemData, EItemQuality quality) override;

    // IPetManagerCallback.
    void OnPetChanged(UPetRelativeData& pet) override;
    void OnPetLevelUp(UPetRelativeData& pet) override;
    void OnUnlockPet(UPetRelativeData& pet) override;

    // IBuilderChangedCallback.
    void OnBuilderExpChanged(int level, int exp) override;
    void OnBuilderLevelChanged(int level, bool isLevelUp) override;
    void OnBuilderPriceChanged(Value price) override;

    // IRuneStoneManagerCallback.
    void OnSuitRefresh(int towerId, std::uint32_t effectRecipeId, std::uint32_t lockRecipeId) override;
    void OnSuitChange(int towerId, std::uint32_t effectRecipeId) override;
    void OnRuneStoneReplace(int index) override;
    void OnRuneStoneUnequip(int index) override;
    void OnRuneStoneUpgrade(int index) override;

private:
    /// The key of the upgrade price cache: level coefficient, level, star and step count.
    using UpgradeCostKey = std::tuple<float, int, int, int>;

    /// Whether the role reports the world boss or the cycle challenge.
    bool InChallenge() const;
    void OnMapChanging(EMapChangedType type, const Any& data);
    void RegisterListeners(GameManager& manager);
    void DeregisterListeners();
    void MakeRelics();
    void MakeBreakthroughLevels();
    void MakeResearchLevels();
    bool IsOwned(const RelictorData& relic) const;
    /// The relic that a reply names, if it is in `list`; null, with a log line naming the reply, otherwise.
    Ref<RelictorData> RelicOfReply(std::int64_t id, const std::vector<Ref<RelictorData>>& list,
                                   std::string_view reply) const;
    /// Puts a drawn or re-obtained relic into the owned list at level 1, star 0.
    void TakeIntoOwned(const Ref<RelictorData>& relic, std::vector<Ref<RelictorData>>& from);
    /// False, with a log line, for a breakthrough level that has no record.
    bool KnownBreakthroughLevel(int level, std::string_view source) const;
    /// False, with a log line, for a research level that has no record.
    bool KnownResearchLevel(int level, std::string_view source) const;
    std::uint64_t RelicCurrency() const;
    std::uint32_t Diamonds() const;
    /// Rebuilds the record that the relic's effect feeds, if it feeds one.
    void RefreshAdditiveOf(const RelictorData& relic);
    /// Adds the attributes to the relic's list and to the type counts.
    void AddEnchants(RelictorData& relic, const std::vector<Ref<Drovik::EnchantAttr>>& attributes);
    /// The unlock and save answers: the relic's attributes replaced.
    void ReplaceEnchants(int id, const std::vector<Ref<Drovik::EnchantAttr>>& attributes, bool unlock);
    bool HasEnchantType(ERelictorEnchantType type) const;

    GameManager* m_manager = nullptr;
    Ref<IPhaseManager> m_phaseManager;
    ResourceManager* m_resourceManager = nullptr;
    // Whose listener the manager is, while it is.
    Ref<IMapEvents> m_mapEvents;
    InventoryManager* m_inventoryManager = nullptr;
    PetManager* m_petManager = nullptr;
    RuneStoneManager* m_runeStoneManager = nullptr;

    std::vector<Ref<RelictorData>> m_allRelictorMap;  ///< By id; index 0 holds nothing.
    std::vector<Ref<RelictorData>> m_validRelictorList;
    std::vector<Ref<RelictorData>> m_relictorList;
    std::vector<Ref<RelictorData>> m_relictorRepoList;

    int m_breakthroughLevel = 1;
    std::map<int, Ref<UBreakthroughLevelData>> m_breakthroughLevelDataMap;
    std::vector<Ref<UBreakthroughLevelData>> m_breakthroughLevelDataList;  ///< By ascending level, 0 first.
    /// (lower bound, upper bound) → coefficient, one pair per breakthrough row.
    std::vector<std::pair<std::pair<int, int>, float>> m_breakthroughLevelCostCoefMap;
    std::int16_t m_researchLevel = 0;
    std::map<int, Ref<UResearchLevelData>> m_researchLevelDataMap;
    std::vector<Ref<UResearchLevelData>> m_researchLevelRewardDataList;

    int m_unlockedEnchantCount = 0;
    OrderedMap<ERelictorEnchantType, int> m_validEnchantTypeMap;
    OrderedMap<ERelictorEnchantType, int> m_enchantRateCacheMap;
    OrderedMap<ETowerType, double> m_towerTypeEnchantDamageMap;
    OrderedMap<EDamageType, double> m_damageTypeEnchantDamageMap;
    std::array<int, QUALITY_COUNT> m_qualityCountMap = {};

    std::array<Ref<TowerAdditive>, TOWER_RECORD_COUNT> m_towerAdditiveCacheMap;
    Ref<TowerAdditive> m_petAdditiveCache;
    Ref<MultiValue<ERelictorDamageAmplifySource, TowerAdditive>> m_multiAdditive;
    /// By `ERelictorAmplifySource`: relic id → factor; id 0 stands for every relic.
    std::vector<OrderedMap<int, float>> m_damageAmplifyList;

    Value m_relictorDamageCache;
    float m_starDamageAmplifyIncome = 0;
    float m_starDamageAmplifyCache = 0;
    float m_noHealBuffDurationIncomeCoef = 0;
    float m_visibleBuffDurationIncomeCoef = 0;

    /// Shared by every login of the process.
    static inline std::map<UpgradeCostKey, std::uint64_t> s_costRelicCache;
};

}  // namespace OrvixLogic
