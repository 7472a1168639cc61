/*
 * Keeps the player's rune stones, split between the bag and the tower holes, and derives from them
 * each tower's damage factor and active suit. A server event that touches towers changes the stone
 * maps first, then refreshes the factors and suits that depend on them, and tells any listeners
 * last. A hole stores just a uid while the stone itself lives in the on-tower map, so the two have
 * to change together. Suit effect objects are made on first use, cached by type and shared by the
 * towers that carry the suit. `Awake` connects the events and `OnDestroy` undoes this.
 */
#include "runestones/rune_stone_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/rows/rune_stone_rows.h"
#include "config/tables/config_finder.h"
#include "framework/containers/live_walk.h"
#include "framework/logging/odebug.h"
#include "presentation/ui_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/inventory/tower_item_relative_data.h"
#include "runestones/rune_stone_effector_factory.h"
#include "runestones/rune_stone_suit.h"
#include "server_client/event.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

// `Awake` passes each string to `registerOut` twice, and each equals the name of a handler method
// below; keep them equal when renaming.
constexpr const char* SERVER_EVENTS[] = {"ntfRuneStoneInfo", "respRuneStoneBagInfo", "respReplaceRuneStone",
                                         "respUpgradeRuneStone"};
// One decimal digit per hole is enough because stone types run from 1 to 6, which leaves 0 for an
// empty hole.
constexpr int RECIPE_DIGIT_BASE = 10;
constexpr int CHALLENGE_STONE_LEVEL = 1;

bool IsChallengeEntry(EMapChangedType changedType) {
    return changedType == EMapChangedType::InWorldBoss || changedType == EMapChangedType::InCycleChallenge;
}

bool IsChallengeExit(EMapChangedType changedType) {
    return changedType == EMapChangedType::OutWorldBoss || changedType == EMapChangedType::OutCycleChallenge;
}

}  // namespace

// IManager.

void RuneStoneManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void RuneStoneManager::Login_Apply_Phase() {}

void RuneStoneManager::LoginEnd() {}

void RuneStoneManager::Logout() {}

void RuneStoneManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void RuneStoneManager::Start() {}

void RuneStoneManager::Awake(GameManager& manager) {
    m_gameManger = &manager;
    m_inventoryManager = manager.FindManager<IInventoryManager>();
    for (const char* event : SERVER_EVENTS)
        Drovik::Event::registerOut(event, this, event);
    m_mapEvents = manager.FindManager<IMapEvents>();
    if (m_mapEvents) m_mapEvents->MapChangingEvent().Add({this, &RuneStoneManager::OnMapChanging});
}

void RuneStoneManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    if (const Ref<IMapEvents> mapEvents = std::exchange(m_mapEvents, nullptr)) {
        mapEvents->MapChangingEvent().Remove({this, &RuneStoneManager::OnMapChanging});
    }
    // The battle's managers are still readable here: take every suit effect off the towers and monsters it hooked.
    std::vector<int> towers;
    // The ids are copied out because `RemoveActiveEffect` erases from the map being walked. This
    // has to precede the clears below, since the removal needs the active-effect map and the
    // cached effectors.
    for (const auto& [towerId, type] : m_activateRuneStoneEffectMap)
        towers.push_back(towerId);
    for (const int towerId : towers)
        RemoveActiveEffect(towerId);
    m_allRuneStoneInBag.clear();
    m_runeStoneTowerMap.clear();
    m_allRuneStoneOnTower.clear();
    m_activateRuneStoneEffectMap.clear();
    m_runeStoneDamageCacheMap.clear();
    m_allRuneStoneOnTowerLevelCache.clear();
    m_effectorCache.clear();
    m_inventoryManager = nullptr;
    DropListeners();
}

void RuneStoneManager::Update(float deltaTime, float gameSpeed) {
    const float gameTime = deltaTime * gameSpeed;
    // `ActiveEffects` returns a copy with one entry per type, so a suit on three towers is updated
    // once per frame, and a callback may change the active suits during the walk.
    for (const Ref<IRuneStoneEffector>& effector : ActiveEffects()) {
        if (const auto& update = effector->OnUpdate()) update(gameTime);
    }
}

// Queries.

double RuneStoneManager::GetTowerRuneStoneDamageAdd(int towerId) {
    // A tower without a cached factor gets the neutral 1.0, and that entry stays in the cache,
    // which is why this query is not const.
    return m_runeStoneDamageCacheMap.try_emplace(towerId, 1.0).first->second;
}

// Fills one entry per hole even when it returns false. The result tells whether the tower has a
// hole list, not whether it has stones: a tower whose last stone was taken out keeps its list and
// still gives true.
bool RuneStoneManager::GetAllRuneStonesByTowerId(int towerId, std::vector<Ref<RuneStone>>& stones) const {
    stones.clear();
    for (int index = 0; index < HOLE_COUNT; ++index)
        stones.push_back(GetRuneStoneByTowerId(towerId, index));
    return GetHoleList(towerId) != nullptr;
}

// The result is a stone object even for an empty hole, so test it with `IsValid` and not for null.
// The empty one is new at each call, and writing to it changes nothing in the manager.
Ref<RuneStone> RuneStoneManager::GetRuneStoneByTowerId(int towerId, int index) const {
    const Ref<RuneStone> stone = StoneInHole(towerId, index);
    return stone ? stone : Make<RuneStone>();
}

// Null covers a tower without a list, an index out of range and an empty hole; the last works
// because uid 0 is not a key of the on-tower map.
Ref<RuneStone> RuneStoneManager::StoneInHole(int towerId, int index) const {
    const HoleList* holes = GetHoleList(towerId);
    if (!holes || index < 0 || index >= HOLE_COUNT) return nullptr;
    const Ref<RuneStone>* stone = FindValue(m_allRuneStoneOnTower, (*holes)[static_cast<std::size_t>(index)]);
    return stone ? *stone : nullptr;
}

const RuneStoneManager::HoleList* RuneStoneManager::GetHoleList(int towerId) const {
    return FindValue(m_runeStoneTowerMap, towerId);
}

Ref<RuneStoneRecipeDataItem> RuneStoneManager::GetRuneStoneRecipeData(int towerId) const {
    const std::uint32_t recipeId = GetActiveRecipeId(towerId, GetEffectHoleIndex(towerId));
    return recipeId == 0 ? nullptr : OrvixStatic::ConfigFinder<RuneStoneRecipeDataItem>::Find(recipeId);
}

EItemQuality RuneStoneManager::GetTowerRuneStoneSuitQuality(int towerId) const {
    return GetTowerRuneStoneSuitQuality(towerId,
                                        RuneStoneExtensions::StoneCount(GetRuneStoneRecipeData(towerId).get()));
}

// Looks at the leading holes that the suit uses, and the lowest quality wins: two Legendary stones
// and an Epic one give Epic. Stones past the suit's count cannot pull the result down.
EItemQuality RuneStoneManager::GetTowerRuneStoneSuitQuality(int towerId, int suitStoneCount) const {
    if (suitStoneCount <= 0 || !GetHoleList(towerId)) return EItemQuality::Normal;
    EItemQuality quality = EItemQuality::Legendary;
    for (int index = 0; index < std::min(suitStoneCount, HOLE_COUNT); ++index) {
        const Ref<RuneStone> stone = StoneInHole(towerId, index);
        if (!stone) break;
        quality = std::min(quality, stone->Quality);
    }
    return quality;
}

Ref<IRuneStoneEffector> RuneStoneManager::GetRuneStoneEffector(ERuneStoneEffectType effectType) {
    // A cached null counts as found: a type whose `Spawn` failed stays null, so its error is
    // logged once and not at every request.
    if (const Ref<IRuneStoneEffector>* cached = FindValue(m_effectorCache, effectType)) return *cached;
    const Ref<IRuneStoneEffector> effector = RuneStoneEffectorFactory::Spawn(effectType);
    m_effectorCache.try_emplace(effectType, effector);
    return effector;
}

// Writes the stone types as decimal digits, hole 0 first; an empty hole or one past `effectIndex`
// gives 0. If no recipe has that id, digits are zeroed from the right until one matches. Were
// there three holes with types 2, 5 and 1, the ids tried would be 251, 250 and 200, and then 0
// stands for no recipe.
std::uint32_t RuneStoneManager::GetActiveRecipeId(int towerId, int effectIndex) const {
    const HoleList* holes = GetHoleList(towerId);
    if (!holes) return 0;
    std::uint32_t id = 0;
    for (int index = 0; index < HOLE_COUNT; ++index) {
        id *= RECIPE_DIGIT_BASE;
        const Ref<RuneStone> stone = StoneInHole(towerId, index);
        if (stone && index <= effectIndex) id += static_cast<std::uint32_t>(stone->StoneType);
    }
    for (int power = 1; id != 0 && !OrvixStatic::ConfigFinder<RuneStoneRecipeDataItem>::Find(id); ++power) {
        // The first step is 10, and integer division drops the last digit: 251 / 10 * 10 = 250.
        // Once the step exceeds the id the result is 0, which ends the loop.
        const auto step = static_cast<std::uint32_t>(std::pow(static_cast<float>(RECIPE_DIGIT_BASE), power));
        id = id / step * step;
    }
    return id;
}

// The quality of the tower's item set, taken as a number, is the index of the last open hole: 2
// opens holes 0, 1 and 2. The −1 for a tower without valid item data lies below hole 0, so all its
// holes stay locked.
int RuneStoneManager::GetEffectHoleIndex(int towerId) const {
    if (!m_inventoryManager) return -1;
    const Ref<UTowerItemRelativeData>* relation = FindValue(m_inventoryManager->TowerItemRelativeMap(), towerId);
    if (!relation || !*relation || !(*relation)->IsValid()) return -1;
    return static_cast<int>(m_inventoryManager->GetTowerItemSetQuality(*(*relation)->GetTowerData()));
}

// Counts from hole 0 to the first gap: with holes 0 and 2 filled the answer is 1.
int RuneStoneManager::GetTowerRuneStoneCount(int towerId) const {
    int count = 0;
    while (count < HOLE_COUNT && StoneInHole(towerId, count))
        ++count;
    return count;
}

bool RuneStoneManager::CheckTowerRuneHoleUnlock(int towerId, int index) const {
    return index <= GetEffectHoleIndex(towerId);
}

bool RuneStoneManager::CheckTowerRuneHoleEmpty(int towerId, int index) const {
    const HoleList* holes = GetHoleList(towerId);
    return !holes || index < 0 || index >= HOLE_COUNT || (*holes)[static_cast<std::size_t>(index)] == 0;
}

ERuneStoneEffectType RuneStoneManager::GetActiveEffectType(int towerId) const {
    const ERuneStoneEffectType* type = FindValue(m_activateRuneStoneEffectMap, towerId);
    return type ? *type : ERuneStoneEffectType::Invalid;
}

// The bag.

void RuneStoneManager::AddRuneStone(const Ref<RuneStone>& runeStone) {
    if (!runeStone || !RuneStoneExtensions::IsValid(*runeStone)) return;
    m_allRuneStoneInBag.try_emplace(runeStone->Uid, runeStone);
}

void RuneStoneManager::RemoveRuneStone(std::uint64_t uid) {
    m_allRuneStoneInBag.erase(uid);
}

// Damage factors.

void RuneStoneManager::RefreshTowerRuneStoneDamage(int towerId) {
    if (!GetHoleList(towerId)) return;
    const Ref<TowerData> tower = TowerDataOf(towerId);
    const ERuneStoneDamageType towerType =
        tower ? RuneStoneExtensions::TransToRuneStoneDamageType(tower->m_eDamageType) : ERuneStoneDamageType::Invalid;
    // Factors multiply: two matching stones of 1.2 and 1.5 give 1.8. A stone for another damage
    // type is passed over, and with no matching stone the factor stays 1.0.
    double factor = 1.0;
    for (int index = 0; index < HOLE_COUNT; ++index) {
        const Ref<RuneStone> stone = StoneInHole(towerId, index);
        if (stone && (stone->DamageType == towerType || stone->DamageType == ERuneStoneDamageType::All)) {
            factor *= stone->Damage;
        }
    }
    m_runeStoneDamageCacheMap[towerId] = factor;
}

void RuneStoneManager::LoadAllDamageAdd() {
    // Cleared first, so a tower that no longer has a hole list loses its old factor.
    m_runeStoneDamageCacheMap.clear();
    for (const auto& [towerId, holes] : m_runeStoneTowerMap)
        RefreshTowerRuneStoneDamage(towerId);
}

// Suits.

void RuneStoneManager::RemoveActiveEffect(int towerId) {
    const ERuneStoneEffectType* active = FindValue(m_activateRuneStoneEffectMap, towerId);
    if (!active) return;
    // Copied because the erase leaves the pointer dangling. The entry goes before the callback
    // runs, so `GetActiveEffectType` already says `Invalid` if the effect asks.
    const ERuneStoneEffectType oldType = *active;
    m_activateRuneStoneEffectMap.erase(towerId);
    if (const Ref<IRuneStoneEffector> effector = GetRuneStoneEffector(oldType)) {
        if (const auto& remove = effector->Remove()) remove(towerId);
    }
    ODebug::Log(fmt::format("towerId:{} oldEffect:{}", towerId, RuneStoneEffectName(oldType)));
}

void RuneStoneManager::ActivateRuneStoneSuitEffect(int towerId, std::uint32_t recipeId) {
    // The old suit comes off even when the recipe is unchanged, so a new suit quality reaches the
    // effect through a fresh `Add`. A tower outside battle stops after this step and is left
    // without a suit.
    RemoveActiveEffect(towerId);
    if (!IsBattleTower(towerId)) return;
    const auto recipe = OrvixStatic::ConfigFinder<RuneStoneRecipeDataItem>::Find(recipeId);
    if (!recipe) return;
    const auto type = static_cast<ERuneStoneEffectType>(recipe->suit_effect);
    const EItemQuality quality = GetTowerRuneStoneSuitQuality(towerId, RuneStoneExtensions::StoneCount(recipe.get()));
    const Ref<IRuneStoneEffector> effector = GetRuneStoneEffector(type);
    if (!effector) return;
    if (const auto& add = effector->Add()) add(towerId, recipe->suit_level - 1, quality);
    // A suit that turned the tower down (it has no parameters for this level and quality, and said so) is not on it.
    if (const auto* suit = dynamic_cast<const RuneStoneSuit*>(effector.get())) {
        const std::vector<int>& owners = suit->OwnerIdList();
        if (std::find(owners.begin(), owners.end(), towerId) == owners.end()) return;
    }
    // Recorded only now, because this entry is what lets `Update` and `OnMapChanging` reach the
    // effect and `RemoveActiveEffect` undo it.
    m_activateRuneStoneEffectMap[towerId] = type;
    ODebug::Log(fmt::format("towerId:{} newEffect:{}", towerId, RuneStoneEffectName(type)));
}

// Listeners get two recipes: the one the open holes give, and the one the leading stones would
// give if locks were ignored. Were there three holes with types 2, 5 and 1 and only the first two
// open, the lookups would start from 250 and 251. With `isActivate` false the suit itself is left
// alone.
void RuneStoneManager::RefreshRuneStoneSuit(int towerId, bool isActivate) {
    const int effectIndex = GetEffectHoleIndex(towerId);
    const std::uint32_t effectRecipe = GetActiveRecipeId(towerId, effectIndex);
    const int stoneCount = GetTowerRuneStoneCount(towerId);
    const std::uint32_t lockRecipe =
        effectIndex < stoneCount - 1 ? GetActiveRecipeId(towerId, stoneCount - 1) : effectRecipe;
    if (isActivate) ActivateRuneStoneSuitEffect(towerId, effectRecipe);
    // Each listener hears the change right after its refresh, before the next one hears either.
    WalkForward(m_allRegistedCB, [&](IRuneStoneManagerCallback& listener) {
        listener.OnSuitRefresh(towerId, effectRecipe, lockRecipe);
        if (isActivate) listener.OnSuitChange(towerId, effectRecipe);
    });
}

std::vector<Ref<IRuneStoneEffector>> RuneStoneManager::ActiveEffects() const {
    std::vector<ERuneStoneEffectType> types;
    for (const auto& [towerId, type] : m_activateRuneStoneEffectMap) {
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    std::vector<Ref<IRuneStoneEffector>> effectors;
    for (const ERuneStoneEffectType type : types) {
        if (const Ref<IRuneStoneEffector>* effector = FindValue(m_effectorCache, type); effector && *effector) {
            effectors.push_back(*effector);
        }
    }
    return effectors;
}

// Server events.

void RuneStoneManager::ntfRuneStoneInfo(const std::vector<Ref<Drovik::RuneStoneInfo>>& runeStones) {
    constexpr std::string_view EVENT = "ntfRuneStoneInfo";
    // The list replaces the whole state, so all three maps are emptied before the first record is
    // placed. The active suits are left to the steps after the loop.
    m_allRuneStoneOnTower.clear();
    m_runeStoneTowerMap.clear();
    m_allRuneStoneInBag.clear();
    for (const Ref<Drovik::RuneStoneInfo>& info : runeStones) {
        const Ref<RuneStone> stone = info ? CheckedStone(*info, EVENT) : nullptr;
        if (!stone) continue;
        // The first record with a uid wins and later ones are skipped, which keeps a stone from
        // lying in two places.
        if (m_allRuneStoneOnTower.contains(stone->Uid) || m_allRuneStoneInBag.contains(stone->Uid)) {
            ODebug::LogError(fmt::format("stone uid duplicate :{}", stone->Uid), true);
            continue;
        }
        if (info->tower == 0) {
            m_allRuneStoneInBag.try_emplace(stone->Uid, stone);
            continue;
        }
        // Checked before `HolesOf`, which would create a hole list even for an unknown tower.
        if (!KnownTower(info->tower, EVENT) || !KnownHole(info->index, EVENT)) continue;
        std::uint64_t& hole = HolesOf(info->tower)[static_cast<std::size_t>(info->index)];
        if (hole != 0) {
            ODebug::LogError(fmt::format("{}: hole {} of tower {} holds stone {} already; stone {} is left out", EVENT,
                                         info->index, info->tower, hole, stone->Uid));
            continue;
        }
        hole = stone->Uid;
        m_allRuneStoneOnTower.try_emplace(stone->Uid, stone);
    }
    // A tower that the list leaves without stones loses its suit as well.
    std::vector<int> towers;
    for (const auto& [towerId, type] : m_activateRuneStoneEffectMap) {
        if (!GetHoleList(towerId)) towers.push_back(towerId);
    }
    for (const int towerId : towers)
        RemoveActiveEffect(towerId);
    towers.clear();
    for (const auto& [towerId, holes] : m_runeStoneTowerMap)
        towers.push_back(towerId);
    for (const int towerId : towers)
        ActivateRuneStoneSuitEffect(towerId, GetActiveRecipeId(towerId, GetEffectHoleIndex(towerId)));
    LoadAllDamageAdd();
}

// Adds stones and takes none away: a uid already in the bag keeps its present object, and the rest
// of its record is not read.
void RuneStoneManager::respRuneStoneBagInfo(const std::vector<Ref<Drovik::RuneStoneInfo>>& runeStones) {
    for (const Ref<Drovik::RuneStoneInfo>& info : runeStones) {
        if (!info || m_allRuneStoneInBag.contains(info->uid)) continue;
        if (m_allRuneStoneOnTower.contains(info->uid)) {
            ODebug::LogError(fmt::format("respRuneStoneBagInfo: stone {} is in a tower, not in the bag", info->uid));
            continue;
        }
        if (const Ref<RuneStone> stone = CheckedStone(*info, "respRuneStoneBagInfo")) {
            m_allRuneStoneInBag.try_emplace(stone->Uid, stone);
        }
    }
}

// Uid 0 empties the hole; any other stone has to come from the bag. With stone 7 in the hole and 9
// arriving, 9 moves from the bag to the on-tower map, the hole becomes 9, and 7 goes back to the
// bag. The checks run before the first change, so a refused answer leaves the maps as they were.
void RuneStoneManager::respReplaceRuneStone(std::uint32_t errorCode, std::uint64_t runeStoneUid, std::int32_t towerId,
                                            std::int8_t index) {
    constexpr std::string_view EVENT = "respReplaceRuneStone";
    if (ServerError(errorCode, "替换符文石回调: {0}")) return;
    if (!KnownTower(towerId, EVENT) || !KnownHole(index, EVENT)) return;
    if (runeStoneUid != 0 && !m_allRuneStoneInBag.contains(runeStoneUid)) {
        ODebug::LogError(fmt::format("{}: stone {} is not in the bag; tower {} keeps hole {} as it is", EVENT,
                                     runeStoneUid, towerId, index));
        return;
    }
    // Read before the hole is overwritten, since the lookup goes through the uid stored there.
    const Ref<RuneStone> previous = GetRuneStoneByTowerId(towerId, index);
    std::uint64_t& hole = HolesOf(towerId)[static_cast<std::size_t>(index)];
    if (runeStoneUid != 0) {
        // A reference of its own keeps the stone alive across the erase from the bag.
        const Ref<RuneStone> entering = m_allRuneStoneInBag.at(runeStoneUid);
        m_allRuneStoneInBag.erase(runeStoneUid);
        m_allRuneStoneOnTower[runeStoneUid] = entering;
    }
    hole = runeStoneUid;
    if (RuneStoneExtensions::IsValid(*previous)) {
        m_allRuneStoneOnTower.erase(previous->Uid);
        m_allRuneStoneInBag.try_emplace(previous->Uid, previous);
    }
    // Both refreshes read the holes and the on-tower stones, so they wait until the swap is
    // complete.
    RefreshTowerRuneStoneDamage(towerId);
    RefreshRuneStoneSuit(towerId, true);
    if (runeStoneUid != 0) {
        NotifyBackward(&IRuneStoneManagerCallback::OnRuneStoneReplace, static_cast<int>(index));
    } else {
        NotifyBackward(&IRuneStoneManagerCallback::OnRuneStoneUnequip, static_cast<int>(index));
    }
}

// Only the first record is read, and its stone has to sit in a tower. The stone is swapped for a
// new object, so a `Ref` taken earlier still shows the old level.
void RuneStoneManager::respUpgradeRuneStone(std::uint32_t errorCode,
                                            const std::vector<Ref<Drovik::RuneStoneInfo>>& runeStones,
                                            const std::vector<std::uint64_t>& resolveStoneUids) {
    constexpr std::string_view EVENT = "respUpgradeRuneStone";
    if (ServerError(errorCode, "强化符文石回调: {0}")) return;
    if (runeStones.empty() || !runeStones.front()) {
        ODebug::LogError("强化符文石回调: count 0", true);
        return;
    }
    const Drovik::RuneStoneInfo& info = *runeStones.front();
    int towerId = 0;
    int index = -1;
    if (!FindHole(info.uid, towerId, index)) {
        ODebug::LogError(fmt::format("{}: stone {} is in no tower; nothing changes", EVENT, info.uid));
        return;
    }
    const Ref<RuneStone> stone = CheckedStone(info, EVENT);
    // A refused record stops here, before any consumed stone is erased from the bag.
    if (!stone) return;
    m_allRuneStoneOnTower[info.uid] = stone;
    for (const std::uint64_t uid : resolveStoneUids)
        m_allRuneStoneInBag.erase(uid);
    // Where the stone is, whatever the record says.
    RefreshTowerRuneStoneDamage(towerId);
    NotifyForward(&IRuneStoneManagerCallback::OnRuneStoneUpgrade, index);
}

bool RuneStoneManager::FindHole(std::uint64_t uid, int& towerId, int& index) const {
    // Uid 0 is turned away because empty holes store 0 and the search could find one. On false the
    // two out values are left untouched.
    if (uid == 0 || !m_allRuneStoneOnTower.contains(uid)) return false;
    for (const auto& [tower, holes] : m_runeStoneTowerMap) {
        const auto found = std::find(holes.begin(), holes.end(), uid);
        if (found == holes.end()) continue;
        towerId = tower;
        index = static_cast<int>(found - holes.begin());
        return true;
    }
    return false;
}

// Map changes.

void RuneStoneManager::OnMapChanging(EMapChangedType changedType, [[maybe_unused]] Any data) {
    // Entry lowers the fitted stones to level 1 just long enough to fill the factor cache. A level
    // 8 stone goes to 1, its level 1 factor enters the cache, and it is back at 8 before the
    // effects are called. Only the cached tower factors stay reduced, so code that reads a stone
    // sees its real level.
    if (IsChallengeEntry(changedType)) {
        m_allRuneStoneOnTowerLevelCache.clear();
        for (const auto& [uid, stone] : m_allRuneStoneOnTower) {
            m_allRuneStoneOnTowerLevelCache[uid] = stone->Level;
            stone->Level = CHALLENGE_STONE_LEVEL;
            RuneStoneExtensions::RecalcRuneStoneDamage(*stone);
        }
        LoadAllDamageAdd();
        for (const auto& [uid, level] : m_allRuneStoneOnTowerLevelCache) {
            if (const Ref<RuneStone>* stone = FindValue(m_allRuneStoneOnTower, uid)) {
                (*stone)->Level = level;
                RuneStoneExtensions::RecalcRuneStoneDamage(**stone);
            }
        }
        m_allRuneStoneOnTowerLevelCache.clear();
    } else if (IsChallengeExit(changedType)) {
        // The stones have their real levels already, so rebuilding the cache is enough.
        LoadAllDamageAdd();
    }
    // Runs for every kind of map change, and after the factors are rebuilt, so an effect that
    // reads them here gets the new ones.
    for (const Ref<IRuneStoneEffector>& effector : ActiveEffects()) {
        if (const auto& reborn = effector->OnReborn()) reborn();
    }
}

// Checks.

Ref<RuneStone> RuneStoneManager::CheckedStone(const Drovik::RuneStoneInfo& info, std::string_view event) const {
    const auto refuse = [&](std::string_view what, int value) {
        ODebug::LogError(fmt::format("{}: stone {} has the {} {}, which does not exist; it is left out", event,
                                     info.uid, what, value));
        return nullptr;
    };
    if (info.uid == 0) return refuse("uid", 0);
    if (info.stone_type < static_cast<int>(ERuneStoneType::PowerStone) ||
        info.stone_type > static_cast<int>(ERuneStoneType::SublimationStone)) {
        return refuse("type", info.stone_type);
    }
    if (info.quality < static_cast<int>(EItemQuality::Normal) ||
        info.quality > static_cast<int>(EItemQuality::Legendary)) {
        return refuse("quality", info.quality);
    }
    if (info.damage_type < static_cast<int>(ERuneStoneDamageType::Sharp) ||
        info.damage_type > static_cast<int>(ERuneStoneDamageType::All)) {
        return refuse("damage type", info.damage_type);
    }
    // The sign is tested before the cast, which would turn −1 into a huge key. Passing this check
    // also means `RecalcRuneStoneDamage` finds its upgrade row.
    if (info.level < 0 ||
        !OrvixStatic::ConfigFinder<RuneStoneUpgradeDataItem>::Find(static_cast<std::uint32_t>(info.level))) {
        return refuse("level", info.level);
    }
    return RuneStoneExtensions::ToRuneStone(info);
}

bool RuneStoneManager::KnownTower(int towerId, std::string_view event) {
    if (IndexerStatic::GetTower(towerId)) return true;
    ODebug::LogError(fmt::format("{}: the tower table has no tower {}; its stones are left out", event, towerId));
    return false;
}

bool RuneStoneManager::KnownHole(int index, std::string_view event) {
    if (index >= 0 && index < HOLE_COUNT) return true;
    ODebug::LogError(fmt::format("{}: a tower has no hole {}; the stone is left out", event, index));
    return false;
}

// True tells the handler to stop, with the code already shown and logged; code 0 is success.
bool RuneStoneManager::ServerError(std::uint32_t errorCode, std::string_view answer) const {
    if (errorCode == 0) return false;
    UIManager::ShowErrorCode(errorCode);
    // The pattern arrives as a parameter, so `fmt::runtime` is needed to have it parsed at run
    // time.
    ODebug::LogError(fmt::format(fmt::runtime(answer), errorCode), true);
    return true;
}

// Creates a list of empty holes on first use, after which `GetHoleList` is no longer null for the
// tower. Call it only once the tower and the hole have passed their checks.
RuneStoneManager::HoleList& RuneStoneManager::HolesOf(int towerId) {
    return m_runeStoneTowerMap.try_emplace(towerId, HoleList{}).first->second;
}

Ref<TowerData> RuneStoneManager::TowerDataOf(int towerId) const {
    return IndexerStatic::GetTower(towerId);
}

bool RuneStoneManager::IsBattleTower(int towerId) const {
    // `OnDestroy` sets this manager to null, after which no tower counts as in battle and no suit
    // can be activated.
    if (!m_inventoryManager) return false;
    const Ref<UTowerItemRelativeData>* relation = FindValue(m_inventoryManager->TowerItemRelativeMap(), towerId);
    return relation && *relation && (*relation)->IsBattle();
}

}  // namespace OrvixLogic
