#pragma once

#include <vector>

#include "combat/summons/summon_behavior.h"
#include "combat/summons/summon_manager.h"
#include "effects/buffs/buff_callbacks.h"
#include "progression/inventory/inventory_manager_callback.h"
#include "runestones/tower_bound_suit.h"

namespace OrvixLogic {

class InventoryManager;
class TowerManager;

/// The tidal suit: every four seconds of game time it puts a two-second buff on each owner tower on the stage, and
/// while the buff is on the tower deals its damage × its rate. It registers nowhere: the update and its buff's hook
/// drive it, and removing an owner takes the buff off that owner's towers at once. The timer belongs to the suit and
/// runs only while it is updated.
class RuneStoneEffector_TidalHand : public RuneStoneSuit, public IBuffEffectCallback {
public:
    static constexpr int TIDE_BUFF = 12301;

    explicit RuneStoneEffector_TidalHand(const SuitRow& row);

    /// Puts the buff on when the timer has run out; that call does not count down.
    void _OnUpdate(float deltaTime) override;

    void OnAttach(UnitEntity& self, UBuffDataStore& data) override;
    void OnDetach(UnitEntity& self, UBuffDataStore& data) override;

    float m_duration = 2;  ///< Seconds of each buff.
    float m_interval = 2;  ///< Seconds from the end of one buff to the next.
    Ref<BuffData> m_buffData;
    std::vector<float> m_rates;
    float m_attachBuffTimer = 0;  ///< Seconds until the next attach.

protected:
    void Regist() override {}
    void Deregist() override {}
    void OnOwnerRemoving(int index) override;

private:
    Weak<TowerManager> m_towerManager;
};

/// The gold suit: an owner's towers deal their damage × the rate once for each `Legendary` or `Myth` item equipped on
/// the owner, worked out again whenever the owner's items change.
class RuneStoneEffector_GoldStrength : public TowerBoundSuit, public IInventoryManagerCallback {
public:
    explicit RuneStoneEffector_GoldStrength(const SuitRow& row);

    /// The owner's record: rate to the power of its qualifying items, − 1.
    void RefreshDamage(OwnerData& data);

    void OnUnlockTower([[maybe_unused]] TowerData& towerData) override {}
    void OnTowerActiveChanged([[maybe_unused]] int towerClass,
                              [[maybe_unused]] const Ref<TowerData>& towerData) override {}
    void OnTowerItemChanged(int towerClass, UTowerItemRelativeData& relativeData,
                            const std::vector<Ref<ItemData>>& handleItems) override;
    void OnItemListChanged() override {}
    void OnUpgradeItem([[maybe_unused]] int towerClass, [[maybe_unused]] ItemData& itemData,
                       [[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) override {}
    void OnExplodedItem([[maybe_unused]] const std::vector<Ref<ItemData>>& itemList) override {}
    void OnSynthesisItem([[maybe_unused]] ItemData& itemData, [[maybe_unused]] EItemQuality quality) override {}

    std::vector<float> m_eachRates;  ///< The factor per qualifying item.

protected:
    bool OnOwnerAdded(int index) override;
    void OnRegist() override;
    void OnDeregist() override;

private:
    /// The owner's item slots; null when the inventory has none for it.
    Ref<UTowerItemRelativeData> ItemsOf(const OwnerData& data) const;

    Weak<InventoryManager> m_inventoryManager;
};

/// The summoning suit: owner towers of the summoning class deal their damage × the rate and attack one and a half
/// times as often. While `s_interruptControl` is on, the summons of owner towers neither stun nor slow.
class RuneStoneEffector_SummonForce : public TowerBoundSuit,
                                      public ISummonManagerCallback,
                                      public ISummonBehaviorCallback {
public:
    /// An owner's record, and the summons of its towers that the suit listens to.
    class SummonOwnerData : public OwnerData {
    public:
        /// Weakly: a summon that has gone is passed over.
        std::vector<Weak<SummonBehavior>> m_validSummonSet;
        std::vector<ObjectId> m_validSummonIds;  ///< At the same positions.
    };

    explicit RuneStoneEffector_SummonForce(const SuitRow& row);

    /// Listens to the summon for the owner, once.
    void AttachSummon(SummonOwnerData& data, SummonBehavior& summon);

    void OnSpawnSummon(SummonBehavior& summon) override;
    void OnOverTime([[maybe_unused]] SummonBehavior& source) override {}
    /// Takes the stuns and slows out of the list while the switch is on.
    void OnPreAttachEffect(SummonBehavior& source, std::vector<Ref<EffectData>>& effectDataList) override;
    void OnBlast([[maybe_unused]] SummonBehavior& source,
                 [[maybe_unused]] const std::vector<Ref<UnitEntity>>& targetList) override {}

    float m_cooldownReduceRate = 0.5f;
    std::vector<float> m_rates;
    /// Nothing in the game sets it; the module may.
    static inline bool s_interruptControl = false;

protected:
    Ref<OwnerData> MakeOwnerData() const override;
    void FillAdditive(TowerAdditive& additive, int level) override;
    bool CanCarry(const OwnerData& data, const TowerBehavior& tower) const override;
    void AttachAll(int ownerId, OwnerData& data) override;
    void Clear(OwnerData& data) override;
    void OnRegist() override;
    void OnDeregist() override;

private:
    /// The owner whose towers made the summon, or null.
    SummonOwnerData* OwnerDataOf(const SummonBehavior& summon) const;

    Weak<SummonManager> m_summonManager;
};

/// The burst suit: owner towers deal their damage × the rate and reach farther, but attack only half as often.
class RuneStoneEffector_BurstForce : public TowerBoundSuit {
public:
    explicit RuneStoneEffector_BurstForce(const SuitRow& row);

    float m_cooldownIncreaseRate = -0.5f;
    std::vector<float> m_rangeRates;  ///< The range bonus, a fraction.
    std::vector<float> m_rates;

protected:
    void FillAdditive(TowerAdditive& additive, int level) override;
};

}  // namespace OrvixLogic
