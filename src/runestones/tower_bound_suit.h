#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "combat/towers/tower_manager_callback.h"
#include "framework/enums/additive_source.h"
#include "runestones/rune_stone_suit.h"

class BuffData;
class TowerData;

namespace OrvixLogic {

class ITowerAttackerCallback;
class IUnitBuffCallback;
class TowerAdditive;
class TowerBehavior;
class TowerBoundSuit;
class TowerManager;
class UnitEntity;

/// Towers that a suit has touched, in the order it took them, held weakly: a tower that has gone since (sold, or
/// destroyed by a map load) is passed over and never touched.
class SuitTowerSet {
public:
    /// False when the tower is in the set already.
    bool Insert(TowerBehavior& tower);
    bool Contains(const TowerBehavior& tower) const;
    /// The towers that still exist.
    std::vector<Ref<TowerBehavior>> Live() const;
    void Clear() { m_towers.clear(); }
    bool Empty() const { return m_towers.empty(); }

private:
    struct Entry {
        ObjectId id;
        Weak<TowerBehavior> tower;
    };
    std::vector<Entry> m_towers;
};

/// A tower-bound suit's part on one tower, for suits that keep one on every tower (fury, quick assault). A suit's
/// own `SubEffector` derives from this, registers its listeners in its constructor and lets go of them in `Destroy`.
class TowerSubEffector : public Object {
public:
    TowerSubEffector(TowerBoundSuit& main, TowerBehavior& self);

    /// Let go of what the constructor registered; call this base at the end. A second call should do nothing. It may
    /// run as the suit is freed, so it must not reach the suit.
    virtual void Destroy() { m_bDestroyed = true; }

    TowerBehavior& Self() const { return *m_self; }
    bool IsDestroyed() const { return m_bDestroyed; }

protected:
    template <class Suit>
    Suit& MainAs() const {
        return static_cast<Suit&>(*m_main);
    }

    const Ref<TowerBehavior> m_self;
    TowerBoundSuit* const m_main;  ///< Outlives its sub-effectors: it destroys them before it goes.

private:
    bool m_bDestroyed = false;
};

/// Base of a suit that works on towers: stat bonuses, or listening to the towers' attacks. Each owner has an
/// `OwnerData` with its level index, its tower row and a bonus record that the suit fills from the owner's parameters.
/// With a bonus key, the record goes into the table of every tower of the owner's id under that key, the same object
/// in each, and comes out again when the owner goes, the tower takes another row, or the map changes; the owner's
/// towers on the new map get it back as they spawn.
///
/// A suit derives from this, passes its row, delegates and `Shape` on, reads its parameters in its constructor and
/// overrides `FillAdditive`:
///
///     RuneStoneEffector_BurstForce(const SuitRow& row)
///         : TowerBoundSuit(row, WithReborn, {.bonusKey = ETowerAdditiveSourceType::RuneStone_BurstForce}),
///           m_rates(ParamColumn(1)) {}
///     void FillAdditive(TowerAdditive& additive, int level) override {
///         additive.m_damagePercent = AtLevel(m_rates, level) - 1;
///     }
///
/// What single suits do beyond it are the hooks: `MakeOwnerData`, `FillOwnerData` and `OwnerClass` (another record),
/// `CanCarry` (one tower class only), `AttachAll` and `Clear` (more per owner), `OnRegist` and `OnDeregist` (other
/// managers), `MakeSubEffector` (one per tower), the tower hooks `OnTowerJoined` and `OnTowerLeft`, and the
/// `ITowerManagerCallback` operations. A suit that sets `WithReborn` gets `_OnReborn` from here; one whose records go
/// elsewhere leaves `bonusKey` empty and does its own bookkeeping in the hooks.
class TowerBoundSuit : public RuneStoneSuit, public ITowerManagerCallback {
public:
    /// One owner's record.
    class OwnerData : public Object {
    public:
        int m_level = 0;             ///< The level index.
        Ref<TowerData> m_towerData;  ///< The owner's tower row.
        Ref<TowerAdditive> m_additive;
        SuitTowerSet m_validTowerSet;  ///< The towers that carry `m_additive`.
    };

    /// How the suit meets the towers.
    struct Shape {
        /// The bonus table key under which each owner's record goes onto the owner's towers; none for a suit whose
        /// records go elsewhere or that has none (blessings, lucky coins, hawk eye).
        std::optional<ETowerAdditiveSourceType> bonusKey;
        /// The suit itself listens to every tower's attacker (it must be an `ITowerAttackerCallback`).
        bool listensToAttackers = false;
        /// And to every tower's buff controller (it must be an `IUnitBuffCallback`).
        bool listensToBuffs = false;
        /// Whether pets are among the towers it listens to or keeps sub-effectors on: those alive at `Regist`, and
        /// those spawned later.
        bool petsAtRegist = true;
        bool petsAtSpawn = true;
        /// It keeps a `TowerSubEffector` on every tower (`MakeSubEffector`), from `Regist` or the tower's spawn to
        /// the next map change. They stay when the last owner goes, and a first owner again gives parts only to the
        /// towers that have none; so a part tests ownership at each hit.
        bool subEffectorPerTower = false;
        /// Its buff on towers, which `Deregist` takes off every tower it listened to.
        int towerBuffId = 0;
    };

    // ITowerManagerCallback.
    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) override;
    void OnSellTower(TowerBehavior& tower, Value coin) override;
    void OnDragTower(TowerBehavior& tower, EMoveTowerResult result) override;
    /// The first owner of the changed row's class (`OwnerClass`): its towers carry its record again when the row is
    /// the owner's, and lose it otherwise.
    void OnTowerDataChanged(TowerData& towerData) override;
    void OnFinishInitTower() override;
    void OnSetStageLock(int id, bool isLock) override;
    void OnUnlockStage(int id) override;

    /// Takes every record off its towers, lets go of every tower and destroys the sub-effectors; the owners stay.
    /// Running it twice leaves the same state.
    void _OnReborn() override;

    const std::vector<Ref<OwnerData>>& OwnerDataList() const { return m_ownerDataList; }
    /// The towers it listens to.
    const SuitTowerSet& AllTowerSet() const { return m_allTowerSet; }
    bool IsRegistered() const { return m_bRegistered; }

protected:
    TowerBoundSuit(const SuitRow& row, unsigned delegates, Shape shape);
    /// Destroys the sub-effectors that are left, which hold their towers and are held by them.
    ~TowerBoundSuit() override;

    void Regist() override;
    void Deregist() override;
    /// Makes the owner's record, fills it and attaches it to the owner's towers.
    bool OnOwnerAdded(int index) override;
    void OnOwnerRemoving(int index) override;

    /// `AttachTower` for every tower but the pets whose id is the owner's.
    virtual void AttachAll(int ownerId, OwnerData& data);
    /// Puts the record into the tower's table, once; nothing without a bonus key. A suit that gives an owner's towers
    /// something else (hawk eye) overrides this and `Clear`.
    virtual void AttachTower(OwnerData& data, TowerBehavior& tower);
    /// Takes the record out of every tower that carries it.
    virtual void Clear(OwnerData& data);

    virtual Ref<OwnerData> MakeOwnerData() const;
    /// Fills a new owner's data, whose level index is set: its tower row, and a bonus record from `FillAdditive`.
    virtual void FillOwnerData(OwnerData& data, const Ref<TowerData>& towerData);
    /// The tower class by which a changed tower row finds the owner: that of its row.
    virtual std::optional<int> OwnerClass(const OwnerData& data) const;
    /// Fills a new owner's record from its level index.
    virtual void FillAdditive([[maybe_unused]] TowerAdditive& additive, [[maybe_unused]] int level) {}
    virtual bool CanCarry([[maybe_unused]] const OwnerData& data, [[maybe_unused]] const TowerBehavior& tower) const {
        return true;
    }
    virtual Ref<TowerSubEffector> MakeSubEffector([[maybe_unused]] TowerBehavior& tower) { return nullptr; }
    /// At the end of `Regist`, and at the start of `Deregist`.
    virtual void OnRegist() {}
    virtual void OnDeregist() {}
    /// After the suit began or stopped listening to a tower.
    virtual void OnTowerJoined([[maybe_unused]] TowerBehavior& tower) {}
    virtual void OnTowerLeft([[maybe_unused]] TowerBehavior& tower) {}

    /// The owner's position for the unit's id, or −1 when it is no owner or no tower.
    int OwnerIndexOf(const UnitEntity& unit) const;
    /// The level index of that owner, or −1.
    int OwnerLevelOf(const UnitEntity& unit) const;
    /// The tower's sub-effector, or null.
    TowerSubEffector* SubEffectorOf(const TowerBehavior& tower) const;

    /// Starts listening to the tower, and makes its sub-effector, as the shape says.
    void TakeTower(TowerBehavior& tower);
    /// Stops listening to every tower.
    void ReleaseAllTowers();
    void DestroySubEffectors();
    /// The suit as the listener that its shape names; null when the shape names none, or, with a log line, when the
    /// suit is none.
    ITowerAttackerCallback* AttackListener();
    IUnitBuffCallback* BuffListener();

    const Shape m_shape;
    std::vector<Ref<OwnerData>> m_ownerDataList;
    /// Weak: the manager's registry holds the suit while it is registered.
    Weak<TowerManager> m_towerManager;
    Ref<BuffData> m_towerBuff;
    SuitTowerSet m_allTowerSet;

private:
    std::unordered_map<ObjectId, Ref<TowerSubEffector>> m_subMap;  ///< By the tower's instance id.
    std::vector<Ref<TowerSubEffector>> m_subList;
    bool m_bRegistered = false;
};

}  // namespace OrvixLogic
