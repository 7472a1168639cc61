/*
 * Keeps the towers of a battle in two rows of slots, bench and stage, plus a pet that stands
 * outside them. A unit is made by a `Spawn` overload, given its record and level in `Prepare`,
 * then entered in a list and, for a tower, in its row's slot map; `DestroyCallback` undoes those
 * entries when the unit goes. Locks, slot maps and lists are separate state, so a change to one
 * row usually has to touch more than one of them. `Awake` finds the neighbours and registers the
 * listeners, `LoginEnd` restores the saved rows, and from then on level, map, item and pet
 * announcements drive the changes. `OnDestroy` takes back the registrations made in `Awake`.
 */
#include "combat/towers/tower_manager.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_util.h"
#include "battle/stage/phase_manager.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_controller.h"
#include "combat/towers/tower_neighbours.h"
#include "config/constants/common_config.h"
#include "config/indexer_static.h"
#include "config/records/pet_data.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "framework/logging/odebug.h"
#include "platform/scene/scene_object.h"
#include "presentation/animation/tower_animator.h"
#include "progression/inventory/inventory_manager.h"
#include "server_client/event.h"

namespace OrvixLogic {

namespace {

constexpr char PET_POINT[] = "Pet";
// Passed to `registerOut` both as the event and as the handler, so it has to stay equal to the
// name of the method `ntfAllItemLoad`.
constexpr char ALL_ITEMS_EVENT[] = "ntfAllItemLoad";

/// How many leading thresholds the level has reached, at least 1 and at most the slots there are.
int UnlockCount(const std::array<int, 14>& thresholds, int level, int slotCount) {
    // With thresholds that begin 1, 5, 10, level 7 passes two and stops at the third, giving 2.
    // The count is then cut to the slots there are, and the floor of one is applied last, so even
    // a row of zero slots answers 1.
    int count = 0;
    while (count < static_cast<int>(thresholds.size()) && thresholds[count] <= level)
        ++count;
    return std::max(1, std::min(count, slotCount));
}

/// Slot k is open while the level has reached threshold k; slots past the thresholds stay locked.
bool IsLockedAt(const std::array<int, 14>& thresholds, int level, int slot) {
    // The size test comes first because it guards the array read. Unlike `UnlockCount` there is no
    // floor of one here: slot 0 is locked too while the level is below the first threshold.
    return slot >= static_cast<int>(thresholds.size()) || level < thresholds[slot];
}

// Shared by `SpawnPet` and `OnLevelComplete`, so that the pet cheers in the same pose in which it
// was first set down.
Rotation PetRotation() {
    return Rotation::FromEuler(0, TowerManager::PET_YAW, 0);
}

template <class T>
T* Find(GameManager& manager) {
    // The pointer owns nothing, and it may be null when no such manager is found; the methods
    // below test for that and fall back to a neutral answer.
    return manager.FindManager<T>().get();
}

}  // namespace

TowerManager::TowerManager() = default;

int TowerManager::StageUnlockCount() const {
    // The projection picks the lock flag out of each map entry, so this counts the entries whose
    // flag is false. Slots without an entry are not counted.
    return static_cast<int>(std::ranges::count(m_stageLockMap, false, &std::pair<const int, bool>::second));
}

std::vector<Ref<TowerBehavior>> TowerManager::GetAllTowers(bool containsPet) const {
    std::vector<Ref<TowerBehavior>> towers;
    // The result is a separate list holding its own references, so a caller can walk it while the
    // units' callbacks change the member lists.
    if (containsPet) towers = m_otherTowerList;
    towers.insert(towers.end(), m_stageTowerList.begin(), m_stageTowerList.end());
    towers.insert(towers.end(), m_factoryTowerList.begin(), m_factoryTowerList.end());
    return towers;
}

bool TowerManager::GetStageLockByLocation(int location) const {
    const auto lock = m_stageLockMap.find(location);
    return lock != m_stageLockMap.end() && lock->second;
}

bool TowerManager::GetFactoryLockByLocation(int location) const {
    const auto lock = m_factoryLockMap.find(location);
    return lock != m_factoryLockMap.end() && lock->second;
}

int TowerManager::GetFactoryUnlockCountByLevel(int level) const {
    return UnlockCount(CommonConfig::s_unlockFactoryArray, level, SlotCount(Row::Factory));
}

int TowerManager::GetStageUnlockCountByLevel(int level) const {
    return UnlockCount(CommonConfig::s_unlockStageArray, level, SlotCount(Row::Stage));
}

std::vector<int> TowerManager::GetNoneAndUnlockStageLocationList() const {
    std::vector<int> free;
    for (const auto& [location, tower] : m_stageLocation2TowerMap) {
        // Empty slots must be present in the map as null entries to be found here, which is why
        // the loading and clearing code writes null instead of erasing.
        if (!tower && !GetStageLockByLocation(location)) free.push_back(location);
    }
    return free;
}

void TowerManager::SetStageLocationLock(int id, bool isLock) {
    // The flag is stored before the listeners hear of it, so one that asks
    // `GetStageLockByLocation` from its handler gets the new state.
    m_stageLockMap[id] = isLock;
    NotifyBackward(&ITowerManagerCallback::OnSetStageLock, id, isLock);
}

void TowerManager::SetFactoryLocationLock(int id, bool isLock) {
    // The state is recorded even without a map; only the display of it needs one. Either scene
    // object may be absent, and each is handled by itself.
    m_factoryLockMap[id] = isLock;
    if (!m_gameMapManager) return;
    if (const Ref<SceneObject> lockObj = m_gameMapManager->GetFactoryLockObj(id)) lockObj->SetActive(isLock);
    if (const Ref<SceneObject> unlockObj = m_gameMapManager->GetFactoryLockObj_Unlock(id)) {
        unlockObj->SetActive(!isLock);
    }
}

int TowerManager::SpawnAtFactory(int towerId, int locationId, SpawnTowerType spawnTowerType) {
    const Ref<TowerBehavior> tower = Spawn(towerId, spawnTowerType);
    return tower ? Place(tower, Row::Factory, locationId) : -1;
}

int TowerManager::SpawnAtStage(int towerId, int locationId, SpawnTowerType spawnTowerType) {
    const Ref<TowerBehavior> tower = Spawn(towerId, spawnTowerType);
    return tower ? Place(tower, Row::Stage, locationId) : -1;
}

Ref<PetBehavior> TowerManager::SpawnPet(const Ref<PetData>& pet) {
    // One pet unit at a time, whoever asks for a new one.
    DestroyPets();
    Ref<PetBehavior> unit = Spawn(pet, SpawnTowerType::TrySpawn);
    if (!unit) return nullptr;
    // The flag makes `OverlapSphere_Tower` count the pet among the placed units, while location -1
    // says that it stands on no slot. `DestroyCallback` returns early for a pet, so the -1 is
    // never looked up.
    unit->m_bInStage = true;
    unit->m_iLocation = -1;
    unit->position = m_gameMapManager ? m_gameMapManager->GetCustomLocation(PET_POINT) : Vector3::ZERO;
    unit->rotation = PetRotation();
    m_otherTowerList.push_back(unit);
    unit->RegisterBeforeDestroyCallback({this, &TowerManager::DestroyCallback});
    return unit;
}

void TowerManager::OnLevelPrepare([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {}

void TowerManager::OnLevelFail([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void TowerManager::RechallengeBoss([[maybe_unused]] float difCoef) {}

void TowerManager::OnLevelChanged([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {
    const int maxLevel = CurrentMapMaxLevel();
    const int slots = std::min(static_cast<int>(CommonConfig::s_unlockStageArray.size()), SlotCount(Row::Stage));
    std::vector<int> nowList;
    // Stops at the first threshold above the best level. The whole list of reached slots is handed
    // on, and `CheckAndSetUnlockList` works out which of them are new.
    for (int slot = 0; slot < slots && maxLevel >= CommonConfig::s_unlockStageArray[slot]; ++slot) {
        nowList.push_back(slot);
    }
    CheckAndSetUnlockList(nowList);
}

void TowerManager::OnLevelStart([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {
    // A map without a summon path gives the towers nothing to face; the pet still stands idle.
    Vector3 pathStart;
    if (m_gameMapManager && m_gameMapManager->GetSummonPathStart(pathStart)) {
        for (const Ref<TowerBehavior>& tower : std::vector(m_stageTowerList)) {
            // Towers in `Call` mode, and any without a record, keep the rotation they have.
            if (!tower->m_data || tower->m_data->m_eAttackMode == ETowerAttackMode::Call) continue;
            // The height difference is dropped so that the tower turns about the vertical axis
            // without tilting.
            const Vector3 direction = (pathStart - tower->position).Horizontal().Normalized();
            // A tower standing right at the path's start has no direction to look in, so it is
            // left as it is.
            if (direction == Vector3::ZERO) continue;
            tower->m_controller->SetRotation(Rotation::Looking(direction), LEVEL_START_TURN_SECONDS);
        }
    }
    for (const Ref<TowerBehavior>& tower : std::vector(m_otherTowerList)) {
        tower->m_animator->TrySetAnimation(TowerAnim::Idle);
    }
}

void TowerManager::OnLevelComplete([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {
    for (const Ref<TowerBehavior>& tower : m_otherTowerList) {
        tower->rotation = PetRotation();
        tower->m_animator->TrySetAnimation(TowerAnim::Victory);
    }
}

void TowerManager::OnPlayerLevelChanged([[maybe_unused]] int oldLevel, int newLevel, [[maybe_unused]] bool hasLevelUp) {
    const auto& thresholds = CommonConfig::s_unlockFactoryArray;
    const int slots = std::min(static_cast<int>(thresholds.size()), SlotCount(Row::Factory));
    // Slots that are already open are set again, which changes no state but brings their lock and
    // unlock objects in line.
    for (int slot = 0; slot < slots && newLevel >= thresholds[slot]; ++slot) {
        SetFactoryLocationLock(slot, false);
    }
}

void TowerManager::OnBuilderLevelChanged(int level, [[maybe_unused]] bool isLevelUp) {
    for (const Ref<TowerBehavior>& tower : GetAllTowers(true)) {
        // Only towers that lag behind are raised. When the builder reaches 12, a tower at 10 goes
        // to 12 and one at 15 stays at 15.
        if (tower->m_attacker->Level() >= level) continue;
        tower->m_attacker->SetLevel(level);
        tower->TryLevelUpByBuilderLevel();
    }
}

void TowerManager::OnPlayerExpChanged([[maybe_unused]] int exp) {}

void TowerManager::OnBuilderExpChanged([[maybe_unused]] int level, [[maybe_unused]] int exp) {}

void TowerManager::OnBuilderPriceChanged([[maybe_unused]] Value price) {}

void TowerManager::OnValueCacheUpdate([[maybe_unused]] BigValueCacheManager::EValueCacheType type) {
    // The stage towers, then the bench, then the pet.
    for (const auto* list : {&m_stageTowerList, &m_factoryTowerList, &m_otherTowerList}) {
        // Walks a copy of the list, so that a unit leaving it during the update does not upset the
        // loop.
        for (const Ref<TowerBehavior>& tower : std::vector(*list)) {
            tower->m_attacker->UpdateCacheDamage();
        }
    }
}

int TowerManager::OverlapSphere_Tower(Vector3 point, float radius, RangeQueryBuffer& results) {
    std::size_t count = 0;
    const auto take = [&](const std::vector<Ref<TowerBehavior>>& towers) {
        for (const Ref<TowerBehavior>& tower : towers) {
            // The count runs on across both calls of `take`: if the stage towers fill the buffer,
            // the call for the pet returns at once. Entries past the returned count are not
            // written, so a caller must read no further than that.
            if (count == results.size()) return;
            if (tower->IsValid() && tower->m_bInStage && !tower->m_bIsDragging &&
                GameUtil::InRange(point, tower->position, radius + 1)) {
                results[count++] = tower;
            }
        }
    };
    take(m_stageTowerList);
    take(m_otherTowerList);
    return static_cast<int>(count);
}

void TowerManager::OnUnlockTower([[maybe_unused]] TowerData& towerData) {}

void TowerManager::OnTowerItemChanged([[maybe_unused]] int towerClass,
                                      [[maybe_unused]] UTowerItemRelativeData& relativeData,
                                      [[maybe_unused]] const std::vector<Ref<ItemData>>& handleItems) {}

void TowerManager::OnItemListChanged() {}

void TowerManager::OnUpgradeItem([[maybe_unused]] int towerClass, [[maybe_unused]] ItemData& itemData,
                                 [[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void TowerManager::OnExplodedItem([[maybe_unused]] const std::vector<Ref<ItemData>>& itemList) {}

void TowerManager::OnSynthesisItem([[maybe_unused]] ItemData& itemData, [[maybe_unused]] EItemQuality quality) {}

void TowerManager::OnTowerActiveChanged(int towerClass, const Ref<TowerData>& towerData) {
    if (!towerData) return;
    // The pet is left out, even when its tower is of the same class. The listeners are told
    // afterwards, whether or not a tower of the class is standing.
    for (const Ref<TowerBehavior>& tower : GetAllTowers(false)) {
        if (tower->m_data && tower->m_data->m_iClass == towerClass) tower->SetData(towerData);
    }
    NotifyBackward(&ITowerManagerCallback::OnTowerDataChanged, *towerData);
}

void TowerManager::OnPetChanged(const Ref<PetData>& pet) {
    DestroyPets();
    if (!pet) return;
    const Ref<PetBehavior> unit = SpawnPet(pet);
    Vector3 lastPoint;
    // The last point is used only if it lies on the current map's pet ground; otherwise the pet
    // stays at the "Pet" point where `SpawnPet` put it.
    if (unit && m_gameSaveManager && m_gameSaveManager->GetLastPetPoint(lastPoint) && m_gameMapManager &&
        m_gameMapManager->IsPetGround(lastPoint)) {
        unit->position = lastPoint;
    }
}

void TowerManager::OnMapChanging(EMapChangedType type, [[maybe_unused]] Any data) {
    using enum EMapChangedType;
    switch (type) {
        case Reborn:
        // Only the slots are reset at this stage. The pet follows in `OnMapChangeFinish`, after
        // the change is done.
        case SeasonReborn: LockByLevels(); break;
        case InWorldBoss:
            // The saved layout is not written here, which is what lets `LoadTower` bring it back
            // when the challenge ends.
            UnlockAndEmptyAll();
            LoadPet();
            break;
        case OutWorldBoss:
        case OutCycleChallenge:
            LoadTower();
            LoadPet();
            break;
        case InCycleChallenge: UnlockAndEmptyAll(); break;
        default: break;
    }
}

void TowerManager::OnMapChangeFinish(EMapChangedType type, [[maybe_unused]] Any data) {
    if (type == EMapChangedType::Reborn || type == EMapChangedType::SeasonReborn) LoadPet();
}

void TowerManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void TowerManager::Login_Apply_Phase() {}

void TowerManager::LoginEnd() {
    LoadTower();
    NotifyForward(&ITowerManagerCallback::OnFinishInitTower);
    // Cleared last. Until now `CheckAndSetUnlockList` has only recorded the reached slots, and
    // `LoadTower` has set their locks; from here on a newly reached slot is opened and announced.
    m_bIsLockStageObj = false;
}

void TowerManager::Logout() {}

void TowerManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void TowerManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_petManager = Find<ITowerPets>(manager);
    m_phaseManager = Find<ITowerStageFlow>(manager);
    m_gameMapManager = Find<ITowerMap>(manager);
    // The adaptors that stand in for a neighbour are kept in `m_neighbourLinks`, so that list has
    // to live as long as this pointer and `m_gameSaveManager` are in use.
    m_resourceManager = ::detail::FindTowerEconomy(manager, m_neighbourLinks);
    m_gameSaveManager = ::detail::FindTowerSaveStore(manager, m_neighbourLinks);
    m_inventoryManager = Find<ITowerInventory>(manager);
    m_autoCombineManager = Find<ITowerAutoCombine>(manager);
    // After the inventory's own handler, which registered in its earlier `Awake`.
    Drovik::Event::registerOut(ALL_ITEMS_EVENT, this, ALL_ITEMS_EVENT);
    if (m_gameMapManager) {
        m_gameMapManager->MapChangingEvent().Add({this, &TowerManager::OnMapChanging});
        m_gameMapManager->MapChangeFinishEvent().Add({this, &TowerManager::OnMapChangeFinish});
    }
    // Kept apart from `m_resourceManager`, which answers the level queries: this pointer is for
    // registering, and `OnDestroy` uses it to deregister from the same object.
    m_economy = manager.Get<ResourceManager>();
    if (m_economy) {
        m_economy->Regist<IBuilderChangedCallback>(this);
        m_economy->Regist<IPlayerChangedCallback>(this);
    }
    m_inventory = manager.Get<InventoryManager>();
    if (m_inventory) m_inventory->Regist(this);
    m_phaseListeners = manager.Get<PhaseManager>();
    if (m_phaseListeners) m_phaseListeners->Regist<IPhaseCallback>(static_cast<IPhaseCallback*>(this));
    BigValueCacheManager::onValueCacheUpdateEvent.Add({this, &TowerManager::OnValueCacheUpdate});
}

void TowerManager::Start() {
    TowerAttacker::InitStatusBuffInfoMap();
}

void TowerManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    if (m_gameMapManager) {
        m_gameMapManager->MapChangingEvent().Remove({this, &TowerManager::OnMapChanging});
        m_gameMapManager->MapChangeFinishEvent().Remove({this, &TowerManager::OnMapChangeFinish});
    }
    if (m_economy) {
        m_economy->Deregist<IBuilderChangedCallback>(this);
        m_economy->Deregist<IPlayerChangedCallback>(this);
    }
    if (m_inventory) m_inventory->Deregist(this);
    if (m_phaseListeners) m_phaseListeners->Deregist<IPhaseCallback>(static_cast<IPhaseCallback*>(this));
    // Here rather than at the next login, so that no handler of this manager outlives it.
    BigValueCacheManager::onValueCacheUpdateEvent.Remove({this, &TowerManager::OnValueCacheUpdate});
    // Drops this manager's references and slot state after the handlers are gone. The units are
    // not destroyed here.
    m_factoryLockMap.clear();
    m_stageLockMap.clear();
    m_factoryLocation2TowerMap.clear();
    m_stageLocation2TowerMap.clear();
    m_factoryTowerList.clear();
    m_stageTowerList.clear();
    m_otherTowerList.clear();
}

Ref<TowerBehavior> TowerManager::Spawn(int towerId, SpawnTowerType type) {
    const Ref<TowerData> data = IndexerStatic::GetTower(towerId);
    // Checked before anything is instantiated, so an unknown id leaves no half-made unit behind.
    if (!data) {
        ODebug::LogError(fmt::format("no tower {} to make", towerId));
        return nullptr;
    }
    const Ref<TowerBehavior> tower = EntityManager::Instantiate<TowerBehavior>(towerId, nullptr);
    Prepare(*tower, data, type);
    return tower;
}

// A pet fights as the tower that its record names, so that tower's record supplies the unit's id
// and data. A null pet takes the same failure path as one without a tower and is logged as pet 0.
Ref<PetBehavior> TowerManager::Spawn(const Ref<PetData>& pet, SpawnTowerType type) {
    const Ref<TowerData> data = pet ? IndexerStatic::GetTower(pet->m_iTowerId) : nullptr;
    if (!data) {
        ODebug::LogError(fmt::format("pet {} fights as no tower", pet ? pet->ID : 0));
        return nullptr;
    }
    const Ref<PetBehavior> unit = EntityManager::Instantiate<PetBehavior>(data->ID, nullptr);
    // Set before `Prepare`, so that the pet's own record is already there when the listeners hear
    // of the spawn.
    unit->SetPetData(pet);
    Prepare(*unit, data, type);
    return unit;
}

void TowerManager::Prepare(TowerBehavior& tower, const Ref<TowerData>& data, SpawnTowerType type) {
    tower.SetData(data);
    tower.m_attacker->SetLevel(BuilderLevel());
    // Announced once record and level are set but before the unit is placed: a listener must not
    // rely on its slot, list or position yet. For a restored tower the level is still the
    // builder's, as `LoadRow` applies the saved one later.
    NotifyForward(&ITowerManagerCallback::OnSpawnTower, tower, type);
}

int TowerManager::Place(const Ref<TowerBehavior>& tower, Row row, int locationId) {
    PutOn(*tower, row, locationId);
    SlotMap(row)[locationId] = tower;
    std::vector<Ref<TowerBehavior>>& list = TowerList(row);
    list.push_back(tower);
    tower->RegisterBeforeDestroyCallback({this, &TowerManager::DestroyCallback});
    // The index of the new last entry, so 2 when the list has grown to three. It stays right only
    // until a tower ahead of it leaves the list.
    return static_cast<int>(list.size()) - 1;
}

void TowerManager::DestroyCallback(UnitEntity& unit) {
    TowerBehavior* tower = As<TowerBehavior>(&unit);
    if (!tower) return;
    const auto leave = [tower](std::vector<Ref<TowerBehavior>>& list) {
        std::erase_if(list, [tower](const Ref<TowerBehavior>& entry) { return entry.get() == tower; });
    };
    // A pet is a tower behaviour as well, so it passes the first cast and has to be singled out
    // before the slot code.
    if (As<PetBehavior>(&unit)) {
        leave(m_otherTowerList);
        return;
    }
    // Taken out of both lists, since erasing from the one that does not hold it does nothing. The
    // slot map, in contrast, is chosen by the tower's own flag.
    leave(m_stageTowerList);
    leave(m_factoryTowerList);
    std::map<int, Ref<TowerBehavior>>& slots = SlotMap(tower->m_bInStage ? Row::Stage : Row::Factory);
    const auto slot = slots.find(tower->m_iLocation);
    // The slot may have been emptied or given to another tower meanwhile, so it is cleared only if
    // it still holds this one. The entry stays as null, which keeps the slot known as empty.
    if (slot != slots.end() && slot->second.get() == tower) slot->second = nullptr;
}

void TowerManager::LoadTower() {
    // Before the server's items, no class has a battle tower to stand in the saved slots, and saving the empty rows
    // would lose the layout.
    m_bLayoutAwaitsItems =
        m_inventoryManager && std::ranges::none_of(m_inventoryManager->BattleTowerList(),
                                                   [](const Ref<TowerData>& tower) { return tower != nullptr; });
    LoadRow(Row::Factory, m_gameSaveManager ? m_gameSaveManager->GetFactoryTower() : std::vector<Vector2Int>(),
            GetFactoryUnlockCountByLevel(PlayerLevel()));
    if (!m_bLayoutAwaitsItems) SaveLayout(Row::Factory);
    LoadRow(Row::Stage, m_gameSaveManager ? m_gameSaveManager->GetStageTower() : std::vector<Vector2Int>(),
            GetStageUnlockCountByLevel(CurrentMapMaxLevel()));
    if (!m_bLayoutAwaitsItems) SaveLayout(Row::Stage);
}

void TowerManager::ntfAllItemLoad([[maybe_unused]] const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons) {
    // The challenges start empty, and their ends restore the layout themselves.
    if (m_bLayoutAwaitsItems && !InChallenge()) LoadTower();
}

void TowerManager::LoadRow(Row row, const std::vector<Vector2Int>& saved, int unlocked) {
    const int builderLevel = BuilderLevel();
    const int slots = SlotCount(row);
    // Removes what lies past the current map's slots; the loop then rewrites the lock and the
    // entry of each slot that remains.
    TrimRow(row);
    for (int slot = 0; slot < slots; ++slot) {
        SetLocationLock(row, slot, slot >= unlocked);
        SlotMap(row)[slot] = nullptr;
        // A saved pair holds the class in `x` and the level in `y`. A slot past the end of the
        // save gets the zero pair, which reads as empty.
        const Vector2Int pair = slot < static_cast<int>(saved.size()) ? saved[slot] : Vector2Int{};
        if (slot >= unlocked || pair.x == 0 || !m_inventoryManager) continue;
        const auto& battleTowers = m_inventoryManager->BattleTowerList();
        if (pair.x < 0 || pair.x > static_cast<int>(battleTowers.size())) {
            ODebug::LogWarning(
                fmt::format("saved tower class {} on slot {} is no class; the slot stays empty", pair.x, slot));
            continue;
        }
        // Classes count from 1, so class 3 is read at index 2. The save names a class and not a
        // tower id, so the slot gets whichever tower is the battle tower of that class now.
        const Ref<TowerData>& battleTower = battleTowers[static_cast<std::size_t>(pair.x - 1)];
        if (!battleTower) continue;
        const Ref<TowerBehavior> tower = Spawn(battleTower->ID, SpawnTowerType::LoadData);
        if (!tower) continue;
        Place(tower, row, slot);
        // Comes after `Spawn`, which has set the builder level. With the builder at 20, a saved 35
        // becomes 30, a saved 12 becomes 20, and a saved 25 is kept.
        tower->m_attacker->SetLevel(std::clamp(pair.y, builderLevel, builderLevel + MAX_LEVEL_ABOVE_BUILDER));
    }
}

void TowerManager::LoadPet() {
    const Ref<PetData> pet = m_petManager ? m_petManager->GetCurrentBattlePetData() : nullptr;
    if (!pet) return;
    const Ref<PetBehavior> unit = SpawnPet(pet);
    // Outside the challenges this resets the remembered point to where the pet has just been set
    // down. In a challenge the earlier point is kept.
    if (unit && !InChallenge() && m_gameSaveManager) m_gameSaveManager->SaveLastPetPoint(unit->position);
}

void TowerManager::DestroyPets() {
    // `Destroy` leads to `DestroyCallback`, which erases from `m_otherTowerList`, so the loop has
    // to run over a copy.
    for (const Ref<TowerBehavior>& tower : std::vector(m_otherTowerList)) {
        if (As<PetBehavior>(tower.get())) tower->Destroy();
    }
}

void TowerManager::CheckAndSetUnlockList(const std::vector<int>& nowList) {
    std::vector<int> opened;
    for (const int id : nowList) {
        // Keeps what the last call did not have: after {0, 1}, a list of {0, 1, 2} yields only 2.
        if (std::ranges::find(lastUnlockIdList, id) == lastUnlockIdList.end()) opened.push_back(id);
    }
    // Replaced and not merged, so a slot that drops out when the best level falls counts as new
    // once it is reached again. It is stored before the early return, so that slots reached during
    // the login are not announced afterwards.
    lastUnlockIdList = nowList;
    if (m_bIsLockStageObj) return;
    for (const int id : opened) {
        const auto lock = m_stageLockMap.find(id);
        // A slot already opened some other way is not announced a second time. One without a lock
        // entry is still opened.
        if (lock != m_stageLockMap.end() && !lock->second) continue;
        SetStageLocationLock(id, false);
        NotifyBackward(&ITowerManagerCallback::OnUnlockStage, id);
    }
}

// Resets locks and slot entries only. The tower lists are not touched; units leave those through
// `DestroyCallback`.
void TowerManager::UnlockAndEmptyAll() {
    for (const Row row : {Row::Factory, Row::Stage}) {
        TrimRow(row);
        for (int slot = 0; slot < SlotCount(row); ++slot) {
            SetLocationLock(row, slot, false);
            SlotMap(row)[slot] = nullptr;
        }
    }
}

void TowerManager::LockByLevels() {
    const int playerLevel = PlayerLevel();
    const int mapLevel = CurrentMapMaxLevel();
    TrimRow(Row::Factory);
    for (int slot = 0; slot < SlotCount(Row::Factory); ++slot) {
        // Asks per slot instead of taking an unlock count, and can therefore lock slots again that
        // were open before, as a rebirth needs.
        SetFactoryLocationLock(slot, IsLockedAt(CommonConfig::s_unlockFactoryArray, playerLevel, slot));
        m_factoryLocation2TowerMap[slot] = nullptr;
    }
    TrimRow(Row::Stage);
    for (int slot = 0; slot < SlotCount(Row::Stage); ++slot) {
        SetStageLocationLock(slot, IsLockedAt(CommonConfig::s_unlockStageArray, mapLevel, slot));
        m_stageLocation2TowerMap[slot] = nullptr;
    }
}

// On a map with 6 slots after one with 8, entries 6 and 7 go from both maps. If they stayed,
// `GetNoneAndUnlockStageLocationList` could offer a slot that the map lacks, and `SaveLayout`
// would write it.
void TowerManager::TrimRow(Row row) {
    const int slots = SlotCount(row);
    std::erase_if(LockMap(row), [slots](const auto& entry) { return entry.first >= slots; });
    std::erase_if(SlotMap(row), [slots](const auto& entry) { return entry.first >= slots; });
}

void TowerManager::SetLocationLock(Row row, int id, bool isLock) {
    if (row == Row::Stage) {
        SetStageLocationLock(id, isLock);
    } else {
        SetFactoryLocationLock(id, isLock);
    }
}

// Does not check for a challenge itself, so a caller must not use it in one, or the challenge's
// rows would replace the saved layout.
void TowerManager::SaveLayout(Row row) {
    if (!m_gameSaveManager) return;
    std::map<int, Vector2Int> layout;
    for (const auto& [slot, tower] : SlotMap(row)) {
        // An empty slot is written as the zero pair, the form that `LoadRow` reads as empty. The
        // level saved is the tower's own, which may be above the builder's.
        layout[slot] = tower ? Vector2Int{tower->m_data->m_iClass, tower->m_attacker->Level()} : Vector2Int{};
    }
    if (row == Row::Stage) {
        m_gameSaveManager->SaveStageTower(layout);
    } else {
        m_gameSaveManager->SaveFactoryTower(layout);
    }
}

void TowerManager::SaveLayouts() {
    SaveLayout(Row::Factory);
    SaveLayout(Row::Stage);
}

bool TowerManager::InChallenge() const {
    const RoleData* role = m_manager ? m_manager->m_role.get() : nullptr;
    if (!role) return false;
    // Each query is tested before it is called, as it may be unset; an unset one counts as not
    // being in that challenge.
    return (role->in_world_boss && role->in_world_boss()) || (role->in_cycle_challenge && role->in_cycle_challenge());
}

std::map<int, Ref<TowerBehavior>>& TowerManager::SlotMap(Row row) {
    return row == Row::Stage ? m_stageLocation2TowerMap : m_factoryLocation2TowerMap;
}

std::vector<Ref<TowerBehavior>>& TowerManager::TowerList(Row row) {
    return row == Row::Stage ? m_stageTowerList : m_factoryTowerList;
}

Vector3 TowerManager::LocationOf(Row row, int locationId) const {
    if (!m_gameMapManager) return Vector3::ZERO;
    return row == Row::Stage ? m_gameMapManager->GetStageLocation(locationId)
                             : m_gameMapManager->GetFactoryLocation(locationId);
}

int TowerManager::SlotCount(Row row) const {
    // Without a map the rows have no slots, so the loops over them do nothing and `TrimRow` drops
    // every entry.
    if (!m_gameMapManager) return 0;
    return row == Row::Stage ? m_gameMapManager->StageLocationCount() : m_gameMapManager->FactoryLocationCount();
}

// The const overload. `ITowerDamageSources` brings a non-const one of the same name, and overload
// resolution picks that one inside non-const methods such as `Prepare` and `LoadRow`, so the two
// have to agree.
int TowerManager::BuilderLevel() const {
    return m_resourceManager ? m_resourceManager->BuilderLevel() : 1;
}

int TowerManager::PlayerLevel() const {
    return m_resourceManager ? m_resourceManager->PlayerLevel() : 1;
}

int TowerManager::CurrentMapMaxLevel() const {
    // The fallback is 0 here, while the player and builder levels fall back to 1.
    return m_phaseManager ? m_phaseManager->CurrentMapMaxLevel() : 0;
}

}  // namespace OrvixLogic
