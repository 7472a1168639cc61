/*
 * Feeds a tower's damage formula: most methods here fetch one input from another manager, and
 * CalculateDamage hands the finished set to TowerAttacker. The fetches run through Ask, which
 * looks the link up by its interface type on every call, so nothing is cached here and a link that
 * turns up later is used from the next query on. BattleTower and PetLevelDamageCache bypass that
 * lookup: the first reads the inventory manager member, the second a static value.
 */
#include <type_traits>
#include <utility>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/game_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_damage_links.h"
#include "combat/towers/tower_manager.h"
#include "config/records/tower_data.h"
#include "effects/bonuses/unit_additive.h"
#include "progression/inventory/inventory_manager.h"

// The tower manager's answers to the tower-damage effects: each query goes to the manager of its job, found among
// the login's managers at the call, and is neutral without one.

namespace OrvixLogic {

namespace {

// Classes are numbered from 1 to this value. BattleTower checks its index against this constant
// and not against the list's size, so the battle tower list has to hold at least this many
// entries.
constexpr int TOWER_CLASSES = 4;

/// The query's answer from the login's manager of the link, or `fallback` without one.
template <class Link, class Query>
std::invoke_result_t<Query, Link&> Ask(GameManager* manager, const Query& query,
                                       std::invoke_result_t<Query, Link&> fallback) {
    // The Ref returned by the lookup ends with this statement, so the link needs another owner
    // that keeps it alive while the query runs.
    Link* link = manager ? manager->FindManager<Link>().get() : nullptr;
    // The fallback's type is taken from the query and not deduced from the argument, which is why
    // callers can pass a bare nullptr, {} or 0 and have it converted.
    return link ? query(*link) : fallback;
}

}  // namespace

// Class 1 reads index 0 and class 4 reads index 3. Class 0, class 5 or a missing inventory manager
// gives null, so callers have to test the result.
Ref<TowerData> TowerManager::BattleTower(int towerClass) {
    if (!m_inventoryManager || towerClass < 1 || towerClass > TOWER_CLASSES) return nullptr;
    return m_inventoryManager->BattleTowerList()[static_cast<std::size_t>(towerClass - 1)];
}

// Null stands for no inventory link. The same holds for the three additive lookups that follow,
// each of which asks a different link.
Ref<TowerAdditive> TowerManager::GetItemTowerAdditive(TowerData& towerData) {
    return Ask<IInventoryManager>(
        m_manager, [&](IInventoryManager& inventory) { return inventory.GetTowerAdditive(towerData); }, nullptr);
}

Ref<TowerAdditive> TowerManager::GetRelicTowerAdditive(TowerData& towerData) {
    return Ask<ITowerRelics>(
        m_manager, [&](ITowerRelics& relics) { return relics.GetTowerAdditive(towerData); }, nullptr);
}

Ref<TowerAdditive> TowerManager::GetScienceTowerAdditive(TowerData& towerData) {
    return Ask<ITowerScience>(
        m_manager, [&](ITowerScience& science) { return science.GetTowerAdditive(towerData); }, nullptr);
}

Ref<TowerAdditive> TowerManager::GetCycleSkillTowerAdditive(TowerData& towerData) {
    return Ask<ITowerCycleSkills>(
        m_manager, [&](ITowerCycleSkills& skills) { return skills.GetTowerAdditive(towerData); }, nullptr);
}

// Without a relic link the list is empty, so a caller can loop over it with no extra test.
std::vector<Ref<TowerAdditive>> TowerManager::RelicAmplifyList() {
    return Ask<ITowerRelics>(m_manager, [&](ITowerRelics& relics) { return relics.DamageAmplifyList(); }, {});
}

Value TowerManager::GetTowerItemDamage(int towerClass) {
    return Ask<IInventoryManager>(
        m_manager, [&](IInventoryManager& inventory) { return inventory.GetTowerItemDamage(towerClass); }, Value::ZERO);
}

float TowerManager::GetTowerItemSetReward(TowerData& towerData) {
    return Ask<IInventoryManager>(
        m_manager, [&](IInventoryManager& inventory) { return inventory.GetTowerItemSetReward(towerData); }, 0);
}

// Falls back to 1, the value that leaves a product unchanged, while GetTowerItemSetReward falls
// back to 0, which leaves a sum unchanged. Changing either one shifts the damage of a login that
// lacks the link.
float TowerManager::GetItemQualityDamage() {
    return Ask<IInventoryManager>(
        m_manager, [&](IInventoryManager& inventory) { return inventory.GetItemQualityDamage(); }, 1);
}

Value TowerManager::GetRelictorDamagePercentAdditive() {
    return Ask<ITowerRelics>(
        m_manager, [&](ITowerRelics& relics) { return relics.GetRelictorDamagePercentAdditive(); }, Value::ZERO);
}

float TowerManager::GetStarDamageAmplify() {
    return Ask<ITowerRelics>(
        m_manager, [&](ITowerRelics& relics) { return relics.GetStarDamageAmplify(); }, 0);
}

// The fallback is 1 here too, unlike the 0 of GetStarDamageAmplify, although both ask the same
// link.
double TowerManager::GetEnchantDamageByTowerData(TowerData& towerData) {
    return Ask<ITowerRelics>(
        m_manager, [&](ITowerRelics& relics) { return relics.GetEnchantDamageByTowerData(towerData); }, 1);
}

int TowerManager::BattlePetLevel() {
    return Ask<ITowerPetDamage>(
        m_manager, [&](ITowerPetDamage& pets) { return pets.BattlePetLevel(); }, 0);
}

float TowerManager::GetPetDamagePercent(int towerClass) {
    return Ask<ITowerPetDamage>(
        m_manager, [&](ITowerPetDamage& pets) { return pets.GetDamagePercent(towerClass); }, 0);
}

double TowerManager::GetTowerRuneStoneDamageAdd(int towerId) {
    return Ask<ITowerRuneStones>(
        m_manager, [&](ITowerRuneStones& runeStones) { return runeStones.GetTowerRuneStoneDamageAdd(towerId); }, 1);
}

// The cast picks the const overload. A plain call would choose this non-const method again and
// recurse without end.
int TowerManager::BuilderLevel() {
    return std::as_const(*this).BuilderLevel();
}

// Reads a static shared by every tower manager, so this value does not depend on the managers of
// this login.
Value TowerManager::PetLevelDamageCache() {
    return BigValueCacheManager::s_petLevelDamageCache;
}

// Passes its arguments on in the same order. Several neighbouring parameters are floats, so a
// swapped pair would still compile and only show as wrong damage.
Value TowerManager::CalculateDamage(int level, int petLevel, float damage, float additiveDamagePercent,
                                    Value itemTowerClassPercentAdditive, float itemSetRewardPercentAdditive,
                                    float itemQualityDamagePercentAdditive, Value relictorPercentAdditive,
                                    float relictorStarPercentAdditive, double relictorEnchantDamagePercent,
                                    float petPercentAdditive, double runeStoneAdditive) {
    return TowerAttacker::CalculateDamage(level, petLevel, damage, additiveDamagePercent, itemTowerClassPercentAdditive,
                                          itemSetRewardPercentAdditive, itemQualityDamagePercentAdditive,
                                          relictorPercentAdditive, relictorStarPercentAdditive,
                                          relictorEnchantDamagePercent, petPercentAdditive, runeStoneAdditive);
}

}  // namespace OrvixLogic
