/*
 * Builds, sells, moves, merges and swaps towers across two rows of slots, factory and stage. A
 * tower's place is recorded three times: in the row's slot map, in the row's tower list, and in
 * the tower's own location and stage flag, and each operation has to keep these in step. Both move
 * entries lead to TryMoveTower, which validates the request, picks move, merge or swap from what
 * the target slot holds, then saves outside a challenge and notifies the listeners.
 */
#include <algorithm>

#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/records/tower_data.h"
#include "platform/frame/random.h"
#include "presentation/ui_manager.h"

namespace OrvixLogic {

namespace {

// The result is combined with the kind of move by the caller: a swap from stage to factory becomes
// Swap | S2F.
EMoveTowerResult Direction(bool fromStage, bool toStage) {
    using enum EMoveTowerResult;
    if (fromStage) return toStage ? S2S : S2F;
    return toStage ? F2S : F2F;
}

// Compares by object identity, since id and level can be equal for two different towers.
void EraseFrom(std::vector<Ref<TowerBehavior>>& list, const TowerBehavior& tower) {
    std::erase_if(list, [&tower](const Ref<TowerBehavior>& entry) { return entry.get() == &tower; });
}

}  // namespace

bool TowerManager::TrySpawnAtFactory() {
    if (!m_resourceManager || m_resourceManager->Coin() < m_resourceManager->BuildPrice()) return false;
    // The map is walked in key order, so the lowest numbered slot that is both empty and unlocked
    // is taken.
    const auto free = std::ranges::find_if(m_factoryLocation2TowerMap, [this](const auto& entry) {
        return !entry.second && !GetFactoryLockByLocation(entry.first);
    });
    // A full row shows a tip, while too few coins return false silently above.
    if (free == m_factoryLocation2TowerMap.end()) {
        UIManager::ShowMessageTipByLocalizeId(LOCATION_FULL_TIP);
        if (m_gameMapManager) m_gameMapManager->ShowLocationFull();
        return false;
    }
    const int slot = free->first;
    const Ref<TowerData> picked = m_inventoryManager ? m_inventoryManager->RandomActiveTower() : nullptr;
    // Without a battle tower nothing is built or paid, and the caller hears so.
    if (!picked) return false;
    // Payment comes after the slot and the tower are settled, so a full row costs nothing.
    m_resourceManager->BuildTower();
    const int index = SpawnAtFactory(picked->ID, slot, SpawnTowerType::TrySpawn);
    if (index < 0) return false;
    TowerAttacker& attacker = *m_factoryTowerList[static_cast<std::size_t>(index)]->m_attacker;
    int level = attacker.Level();
    // Starting at level 3 with a chance of 0.25, a draw of 0.1 gives 4, and a builder bonus of 2
    // then makes it 6. The bonus is added whatever the draw.
    if (Random::Range(0.0f, 1.0f) <= m_fBuildBetterChance) ++level;
    attacker.SetLevel(level + m_iBuilderBetterLevel);
    if (!InChallenge()) SaveLayout(Row::Factory);
    return true;
}

// The mask also stops moves from one stage slot to another, because only the target row matters
// here.
EMoveTowerResult TowerManager::TryMoveTowerToStage(const Ref<TowerBehavior>& sourceTower, int targetLocationId) {
    if (m_iMoveTowerToStageMask > 0) return EMoveTowerResult::Invalid;
    return TryMoveTower(sourceTower, Row::Stage, targetLocationId, false);
}

EMoveTowerResult TowerManager::TryMoveTowerToFactory(const Ref<TowerBehavior>& sourceTower, int targetLocationId,
                                                     bool isAutoCombine) {
    return TryMoveTower(sourceTower, Row::Factory, targetLocationId, isAutoCombine);
}

// Listeners are told while the tower still stands in its slot and before Destroy, so they can read
// its place and level. Without a resource manager the sale goes through and reports a default
// Value.
void TowerManager::RecoverTower(const Ref<TowerBehavior>& tower) {
    Row row;
    if (!tower || m_iSellTowerMask > 0 || !FindRow(*tower, row)) return;
    const Value coin = m_resourceManager ? m_resourceManager->SellTower(tower->m_attacker->Level()) : Value();
    NotifyBackward(&ITowerManagerCallback::OnSellTower, *tower, coin);
    std::map<int, Ref<TowerBehavior>>& slots = SlotMap(row);
    const auto slot = slots.find(tower->m_iLocation);
    // The slot is emptied only if it still holds this tower, so another occupant is left alone.
    if (slot != slots.end() && slot->second == tower) slot->second = nullptr;
    tower->Destroy();
    if (!InChallenge()) SaveLayouts();
}

// Counts blocks so that several callers can overlap: false, false, true leaves 1 and selling stays
// blocked until one more true. Surplus true calls stop at 0.
void TowerManager::SetSellTowerValid(bool valid) {
    m_iSellTowerMask = valid ? std::max(0, m_iSellTowerMask - 1) : m_iSellTowerMask + 1;
}

void TowerManager::SetMoveTowerToStageValid(bool valid) {
    m_iMoveTowerToStageMask = valid ? std::max(0, m_iMoveTowerToStageMask - 1) : m_iMoveTowerToStageMask + 1;
}

// No value means auto combine is running, which callers can tell apart from an empty list, meaning
// no match.
std::optional<std::vector<int>> TowerManager::GetSameTowerInFactory(const Ref<TowerBehavior>& sourceTower) const {
    if (m_autoCombineManager && m_autoCombineManager->OnAutoCombine()) return std::nullopt;
    return GetSameTower(sourceTower, m_factoryTowerList);
}

std::vector<int> TowerManager::GetSameTowerInStage(const Ref<TowerBehavior>& sourceTower) const {
    return GetSameTower(sourceTower, m_stageTowerList);
}

std::vector<int> TowerManager::GetSameTower(const Ref<TowerBehavior>& sourceTower,
                                            const std::vector<Ref<TowerBehavior>>& towers) const {
    std::vector<int> slots;
    if (!sourceTower) return slots;
    // Runs from the end of the list, so slots of later entries come first.
    for (auto tower = towers.rbegin(); tower != towers.rend(); ++tower) {
        if (*tower != sourceTower && IsSameTower(**tower, *sourceTower)) slots.push_back((*tower)->m_iLocation);
    }
    return slots;
}

void TowerManager::UpdateCombine() {
    if (m_autoCombineManager) m_autoCombineManager->UpdateAutoCombine(m_factoryLocation2TowerMap, m_factoryTowerList);
}

// The source is taken by value so that it stays alive after the lists and slots drop it, since a
// merge removes it and the listeners still receive it at the end. It also protects against a
// caller passing a reference to a list entry.
EMoveTowerResult TowerManager::TryMoveTower(Ref<TowerBehavior> sourceTower, Row targetRow, int targetLocationId,
                                            bool isAutoCombine) {
    using enum EMoveTowerResult;
    const std::map<int, bool>& locks = LockMap(targetRow);
    const auto lock = locks.find(targetLocationId);
    Row sourceRow;
    // A slot id that is absent from the lock map counts as invalid, just like a locked one.
    if (!sourceTower || lock == locks.end() || lock->second || !FindRow(*sourceTower, sourceRow)) return Invalid;
    const std::map<int, Ref<TowerBehavior>>& slots = SlotMap(targetRow);
    const auto entry = slots.find(targetLocationId);
    const Ref<TowerBehavior> target = entry == slots.end() ? nullptr : entry->second;
    // Dropping a tower on its own slot puts it back without saving or notifying. MoveTower relies
    // on this exit, because it would otherwise empty the slot it had just filled.
    if (target == sourceTower) {
        sourceTower->TryPut();
        return Invalid;
    }
    // A factory tower still playing its combine accepts only auto combine.
    if (targetRow == Row::Factory && target && target->OnPlayingCombine() && !isAutoCombine) return Invalid;
    const EMoveTowerResult direction = Direction(sourceRow == Row::Stage, targetRow == Row::Stage);
    EMoveTowerResult result;
    // With the target below the cap, a level 3 tower dropped on another level 3 of the same id
    // makes a level 4, while dropped on a level 4 it swaps places.
    if (!target) {
        MoveTower(sourceTower, sourceRow, targetRow, targetLocationId);
        result = Move | direction;
    } else if (IsSameTower(*target, *sourceTower)) {
        MergeTower(sourceTower, sourceRow, *target);
        result = Upgrade | direction;
    } else {
        SwapTower(sourceTower, sourceRow, target, targetRow);
        result = Swap | direction;
    }
    if (!InChallenge()) SaveLayouts();
    NotifyBackward(&ITowerManagerCallback::OnDragTower, *sourceTower, result);
    return result;
}

void TowerManager::MoveTower(const Ref<TowerBehavior>& source, Row sourceRow, Row targetRow, int targetLocationId) {
    SlotMap(targetRow)[targetLocationId] = source;
    // The old location has to be read before PutOn overwrites it.
    SlotMap(sourceRow)[source->m_iLocation] = nullptr;
    if (sourceRow != targetRow) {
        EraseFrom(TowerList(sourceRow), *source);
        TowerList(targetRow).push_back(source);
    }
    PutOn(*source, targetRow, targetLocationId);
    source->TryPut();
}

void TowerManager::MergeTower(const Ref<TowerBehavior>& source, Row sourceRow, TowerBehavior& target) {
    // At the cap the level stays, and the source is still used up.
    target.m_attacker->SetLevel(std::min(BuilderLevel() + MAX_LEVEL_ABOVE_BUILDER, target.m_attacker->Level() + 1));
    // List and slot let go of the source before Destroy, while its location can still be read.
    EraseFrom(TowerList(sourceRow), *source);
    SlotMap(sourceRow)[source->m_iLocation] = nullptr;
    source->Destroy();
    target.TryCombine();
}

void TowerManager::SwapTower(const Ref<TowerBehavior>& source, Row sourceRow, const Ref<TowerBehavior>& target,
                             Row targetRow) {
    // Both locations are copied first, because PutOn changes them.
    const int sourceLocation = source->m_iLocation;
    const int targetLocation = target->m_iLocation;
    SlotMap(targetRow)[targetLocation] = source;
    SlotMap(sourceRow)[sourceLocation] = target;
    // Within one row the list already holds both towers, and the two replacements would damage it:
    // [source, target] would become [target, target] and then [source, source].
    if (sourceRow != targetRow) {
        std::vector<Ref<TowerBehavior>>& sourceList = TowerList(sourceRow);
        std::vector<Ref<TowerBehavior>>& targetList = TowerList(targetRow);
        std::ranges::replace(sourceList, source, target);
        std::ranges::replace(targetList, target, source);
    }
    PutOn(*source, targetRow, targetLocation);
    PutOn(*target, sourceRow, sourceLocation);
    target->TryPut();
    source->TryPut();
}

// Updates only the tower itself; the caller has to change the slot maps and lists.
void TowerManager::PutOn(TowerBehavior& tower, Row row, int locationId) {
    tower.m_bInStage = row == Row::Stage;
    tower.m_iLocation = locationId;
    tower.position = LocationOf(row, locationId);
}

bool TowerManager::IsSameTower(const TowerBehavior& a, const TowerBehavior& b) {
    return a.m_id == b.m_id && a.m_attacker->Level() == b.m_attacker->Level();
}

// The stage flag and the list must agree for a match. On false, row is left unset and must not be
// read.
bool TowerManager::FindRow(const TowerBehavior& tower, Row& row) const {
    const auto listed = [&tower](const std::vector<Ref<TowerBehavior>>& list) {
        return std::ranges::any_of(list, [&tower](const Ref<TowerBehavior>& entry) { return entry.get() == &tower; });
    };
    if (!tower.m_bInStage && listed(m_factoryTowerList)) {
        row = Row::Factory;
        return true;
    }
    if (tower.m_bInStage && listed(m_stageTowerList)) {
        row = Row::Stage;
        return true;
    }
    return false;
}

}  // namespace OrvixLogic
