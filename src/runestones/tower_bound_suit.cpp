/*
 * Ties a suit to towers in two separate ways. Owner towers carry the owner's bonus record, tracked
 * per owner in m_validTowerSet; towers taken by TakeTower get listeners or a sub-effector, whether
 * they belong to an owner or not. Towers enter through Regist, through adding an owner and through
 * the spawn callback, and the sets make repeated entry harmless. Owner data, ids and levels are
 * parallel lists, so they must change together.
 */
#include "runestones/tower_bound_suit.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/buffs/tower_buff_controller.h"
#include "framework/logging/odebug.h"

namespace OrvixLogic {

namespace {

bool IsPetUnit(const TowerBehavior& tower) {
    return As<const PetBehavior>(&tower) != nullptr;
}

}  // namespace

// The tower set.

bool SuitTowerSet::Insert(TowerBehavior& tower) {
    // Identity is the instance id and not the pointer, so the test still works for an entry whose
    // tower has gone.
    if (Contains(tower)) return false;
    m_towers.push_back({tower.InstanceId(), Share(&tower)});
    return true;
}

bool SuitTowerSet::Contains(const TowerBehavior& tower) const {
    return std::any_of(m_towers.begin(), m_towers.end(),
                       [id = tower.InstanceId()](const Entry& entry) { return entry.id == id; });
}

// Hands out strong references, which keep the towers alive while the caller loops. Expired entries
// are skipped here but stay in the set until it is cleared.
std::vector<Ref<TowerBehavior>> SuitTowerSet::Live() const {
    std::vector<Ref<TowerBehavior>> live;
    for (const Entry& entry : m_towers) {
        if (Ref<TowerBehavior> tower = entry.tower.lock()) live.push_back(std::move(tower));
    }
    return live;
}

// The sub-effector.

TowerSubEffector::TowerSubEffector(TowerBoundSuit& main, TowerBehavior& self) : m_self(Share(&self)), m_main(&main) {}

// The suit.

TowerBoundSuit::TowerBoundSuit(const SuitRow& row, unsigned delegates, Shape shape)
    : RuneStoneSuit(row, delegates), m_shape(shape) {
    if (TowerManager* towers = GameManager::Instance().Get<TowerManager>()) m_towerManager = Share(towers);
    if (m_shape.towerBuffId != 0) m_towerBuff = FetchBuff(m_shape.towerBuffId);
    // The listeners that the shape names are looked up at `TakeTower`: here the suit is not whole yet.
}

TowerBoundSuit::~TowerBoundSuit() {
    // Sub-effectors point back at the suit and others may still hold them, so they are shut down
    // before the suit goes.
    DestroySubEffectors();
}

bool TowerBoundSuit::OnOwnerAdded(int index) {
    const int ownerId = m_ownerIdList[static_cast<std::size_t>(index)];
    const Ref<TowerData> towerData = IndexerStatic::GetTower(ownerId);
    if (!towerData) {
        ODebug::LogError(fmt::format("rune-stone suit {}: the tower table has no row {}; the suit stays off on it",
                                     RuneStoneEffectName(Type()), ownerId));
        return false;
    }
    const Ref<OwnerData> data = MakeOwnerData();
    // The level must be set before FillOwnerData, because FillAdditive reads it.
    data->m_level = m_ownerLevelList[static_cast<std::size_t>(index)];
    FillOwnerData(*data, towerData);
    // Appending puts the data at the owner's index, which the spawn hook and the row-change hook
    // use to find it.
    m_ownerDataList.push_back(data);
    AttachAll(ownerId, *data);
    return true;
}

void TowerBoundSuit::OnOwnerRemoving(int index) {
    const Ref<OwnerData> data = m_ownerDataList[static_cast<std::size_t>(index)];
    // Clearing comes before the erase, since the data holds the list of towers that still carry
    // the bonus.
    Clear(*data);
    m_ownerDataList.erase(m_ownerDataList.begin() + index);
}

Ref<TowerBoundSuit::OwnerData> TowerBoundSuit::MakeOwnerData() const {
    return Make<OwnerData>();
}

void TowerBoundSuit::FillOwnerData(OwnerData& data, const Ref<TowerData>& towerData) {
    data.m_towerData = towerData;
    data.m_additive = Make<TowerAdditive>();
    FillAdditive(*data.m_additive, data.m_level);
}

// An empty result compares unequal to any class number, so OnTowerDataChanged passes over such an
// owner.
std::optional<int> TowerBoundSuit::OwnerClass(const OwnerData& data) const {
    return data.m_towerData ? std::optional(data.m_towerData->m_iClass) : std::nullopt;
}

void TowerBoundSuit::AttachAll(int ownerId, OwnerData& data) {
    const Ref<TowerManager> towerManager = m_towerManager.lock();
    if (!towerManager) return;
    for (const Ref<TowerBehavior>& tower : towerManager->GetAllTowers(false)) {
        if (tower && tower->m_id == ownerId) AttachTower(data, *tower);
    }
}

void TowerBoundSuit::AttachTower(OwnerData& data, TowerBehavior& tower) {
    // Insert stands last because it changes the set: a tower that cannot carry the bonus must not
    // be recorded, and one already recorded stops here.
    if (!m_shape.bonusKey || !CanCarry(data, tower) || !data.m_validTowerSet.Insert(tower)) return;
    // The owner's towers are all given the same record, not one built per tower.
    tower.m_multiAdditive->Set(*m_shape.bonusKey, data.m_additive);
}

void TowerBoundSuit::Clear(OwnerData& data) {
    // A suit without a bonus key never placed a record, so there is nothing to remove.
    if (m_shape.bonusKey) {
        for (const Ref<TowerBehavior>& tower : data.m_validTowerSet.Live())
            tower->m_multiAdditive->Remove(*m_shape.bonusKey);
    }
    data.m_validTowerSet.Clear();
}

void TowerBoundSuit::Regist() {
    // The flag is set before anything else, so a second call, even one made from within this one,
    // does nothing.
    if (std::exchange(m_bRegistered, true)) return;
    if (const Ref<TowerManager> towerManager = m_towerManager.lock()) {
        towerManager->Regist(this);
        // The manager reports spawns from now on; towers that already stand must be taken by hand.
        for (const Ref<TowerBehavior>& tower : towerManager->GetAllTowers(m_shape.petsAtRegist)) {
            if (tower) TakeTower(*tower);
        }
    }
    OnRegist();
}

// Undoes Regist, with the subclass hook first while the suit is still with the manager. Owner
// records are left alone here and go through Clear instead.
void TowerBoundSuit::Deregist() {
    if (!std::exchange(m_bRegistered, false)) return;
    OnDeregist();
    if (const Ref<TowerManager> towerManager = m_towerManager.lock()) towerManager->Deregist(this);
    // Must come before ReleaseAllTowers, which empties the set this loop walks. The suit's
    // listeners are also still registered while the buff comes off.
    if (m_towerBuff) {
        for (const Ref<TowerBehavior>& tower : m_allTowerSet.Live()) {
            if (tower->m_buffController) tower->m_buffController->DetachBuff(m_towerBuff);
        }
    }
    ReleaseAllTowers();
}

void TowerBoundSuit::TakeTower(TowerBehavior& tower) {
    if (m_shape.listensToAttackers || m_shape.listensToBuffs) {
        // Insert is true only the first time, which keeps a tower from getting the same listener
        // twice and OnTowerJoined from running again.
        if (m_allTowerSet.Insert(tower)) {
            if (ITowerAttackerCallback* attacks = AttackListener(); attacks && tower.m_attacker) {
                tower.m_attacker->Regist(attacks);
            }
            if (IUnitBuffCallback* buffs = BuffListener(); buffs && tower.m_buffController) {
                tower.m_buffController->Regist(buffs);
            }
            OnTowerJoined(tower);
        }
    }
    // Sub-effectors have their own check, as a suit may want them without listening to towers.
    // When MakeSubEffector gives null nothing is stored, and a later call for the tower asks
    // again.
    if (m_shape.subEffectorPerTower && !m_subMap.contains(tower.InstanceId())) {
        if (const Ref<TowerSubEffector> sub = MakeSubEffector(tower)) {
            m_subMap.emplace(tower.InstanceId(), sub);
            m_subList.push_back(sub);
        }
    }
}

// Mirrors the listening half of TakeTower. Clearing the set at the end is what lets the same tower
// be taken again later.
void TowerBoundSuit::ReleaseAllTowers() {
    for (const Ref<TowerBehavior>& tower : m_allTowerSet.Live()) {
        if (ITowerAttackerCallback* attacks = AttackListener(); attacks && tower->m_attacker) {
            tower->m_attacker->Deregist(attacks);
        }
        if (IUnitBuffCallback* buffs = BuffListener(); buffs && tower->m_buffController) {
            tower->m_buffController->Deregist(buffs);
        }
        OnTowerLeft(*tower);
    }
    m_allTowerSet.Clear();
}

void TowerBoundSuit::DestroySubEffectors() {
    // Both containers are emptied before the first Destroy, so a lookup made during it finds
    // nothing, while this local list keeps the objects alive until the loop is done.
    const std::vector<Ref<TowerSubEffector>> subs = std::exchange(m_subList, {});
    m_subMap.clear();
    for (const Ref<TowerSubEffector>& sub : subs)
        sub->Destroy();
}

// The two steps are independent: a pet unit whose id matches an owner is offered the bonus even
// when the shape keeps pets out of TakeTower.
void TowerBoundSuit::OnSpawnTower(TowerBehavior& tower, [[maybe_unused]] SpawnTowerType spawnTowerType) {
    const int index = OwnerIndexOf(tower);
    if (index >= 0) AttachTower(*m_ownerDataList[static_cast<std::size_t>(index)], tower);
    if (m_shape.petsAtSpawn || !IsPetUnit(tower)) TakeTower(tower);
}

// Follows a switch between tower rows of one class. For an owner with id 101, a change to row 102
// of its class clears the bonus from its towers, and a change back to 101 attaches it again. The
// first owner of that class settles the matter and the search ends.
void TowerBoundSuit::OnTowerDataChanged(TowerData& towerData) {
    for (std::size_t index = 0; index < m_ownerDataList.size(); ++index) {
        const Ref<OwnerData> data = m_ownerDataList[index];
        if (OwnerClass(*data) != towerData.m_iClass) continue;
        if (towerData.ID == m_ownerIdList[index]) {
            AttachAll(m_ownerIdList[index], *data);
        } else {
            // The owner entry and its record stay; only the link to the towers is cut, so
            // AttachAll can restore it.
            Clear(*data);
        }
        return;
    }
}

// Drops what hangs on the old map's units and keeps the owners, whose records OnSpawnTower
// attaches to new towers.
void TowerBoundSuit::_OnReborn() {
    // A copy: a hook may change the list.
    const std::vector<Ref<OwnerData>> owners = m_ownerDataList;
    for (const Ref<OwnerData>& data : owners)
        Clear(*data);
    // The suit stays with the tower manager, so the new map's towers come back through their spawn.
    ReleaseAllTowers();
    DestroySubEffectors();
}

void TowerBoundSuit::OnSellTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] Value coin) {}

void TowerBoundSuit::OnDragTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] EMoveTowerResult result) {}

void TowerBoundSuit::OnFinishInitTower() {}

void TowerBoundSuit::OnSetStageLock([[maybe_unused]] int id, [[maybe_unused]] bool isLock) {}

void TowerBoundSuit::OnUnlockStage([[maybe_unused]] int id) {}

ITowerAttackerCallback* TowerBoundSuit::AttackListener() {
    if (!m_shape.listensToAttackers) return nullptr;
    // The base does not implement the listener interface itself; a shape that asks for attacks
    // needs a subclass that does, or this logs an error and gives null.
    auto* listener = As<ITowerAttackerCallback>(this);
    if (!listener) ODebug::LogError(fmt::format("rune-stone suit {} hears no attacks", RuneStoneEffectName(Type())));
    return listener;
}

IUnitBuffCallback* TowerBoundSuit::BuffListener() {
    if (!m_shape.listensToBuffs) return nullptr;
    auto* listener = As<IUnitBuffCallback>(this);
    if (!listener) ODebug::LogError(fmt::format("rune-stone suit {} hears no buffs", RuneStoneEffectName(Type())));
    return listener;
}

int TowerBoundSuit::OwnerIndexOf(const UnitEntity& unit) const {
    // The cast keeps out units of other kinds, whose ids could equal an owner's id.
    return As<const TowerBehavior>(&unit) ? OwnerIndex(unit.m_id) : -1;
}

int TowerBoundSuit::OwnerLevelOf(const UnitEntity& unit) const {
    const int index = OwnerIndexOf(unit);
    // Here -1 means no owner, and a caller has to test for it before using the level as an index.
    return index < 0 ? -1 : m_ownerLevelList[static_cast<std::size_t>(index)];
}

TowerSubEffector* TowerBoundSuit::SubEffectorOf(const TowerBehavior& tower) const {
    const auto found = m_subMap.find(tower.InstanceId());
    // The map keeps ownership, so the pointer is only borrowed and should not be kept past
    // DestroySubEffectors.
    return found == m_subMap.end() ? nullptr : found->second.get();
}

}  // namespace OrvixLogic
