/*
 * Keeps the enchants on the relics in step with the server and derives damage factors from them.
 * The Try methods check the local state, send a request and show the wait mask; the lists change
 * only when `ReplaceEnchants` or `ntfArtifactEnchantInfo` handles what the server sends. Both fill
 * the lists through `AddEnchants`, which also counts the kinds present, and then rebuild the
 * factors and the relics' damage sum. The callbacks near the end use those counts to skip the sum
 * when no enchant depends on the change. The enchant load accepts owned relics only, so the relics
 * have to be loaded before it.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <span>
#include <string_view>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "config/constants/common_config.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "config/rows/relic_rows.h"
#include "framework/logging/odebug.h"
#include "presentation/ui_manager.h"
#include "progression/relics/relictor_manager.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

using Relictor = CommonConfig::Relictor;

// Shown by both requests below and hidden in `ReplaceEnchants`, which handles the answers to both.
constexpr UIManager::NetworkOpStatic RELICTOR_MASK = UIManager::NetworkOpStatic::Relictor;

/// The kinds whose rates count what a change of the towers' items changes.
constexpr std::array ITEM_CHANGE_TYPES = {
    ERelictorEnchantType::EachMythItem,        ERelictorEnchantType::UnlockTowerCount,
    ERelictorEnchantType::SharpItemTotalLevel, ERelictorEnchantType::MagicItemTotalLevel,
    ERelictorEnchantType::BlastItemTotalLevel, ERelictorEnchantType::SummonItemTotalLevel,
};
/// The kinds whose rates count the items' levels.
constexpr std::array ITEM_LEVEL_TYPES = {
    ERelictorEnchantType::SharpItemTotalLevel,
    ERelictorEnchantType::MagicItemTotalLevel,
    ERelictorEnchantType::BlastItemTotalLevel,
    ERelictorEnchantType::SummonItemTotalLevel,
};

// The upper bound is exclusive: `QUALITY_COUNT` is the size of the per-quality counters, so the
// largest quality that passes is one less.
bool IsQuality(int quality) {
    return quality >= static_cast<int>(EItemQuality::Normal) && quality < RelictorManager::QUALITY_COUNT;
}

/// False, with a log line naming the first bad attribute, when the server sent one that is no attribute: the set
/// counts index by the quality. A kind this client does not know is kept: it counts towards a set and rates 0.
bool ValidAttributes(const std::vector<Ref<Drovik::EnchantAttr>>& attributes, std::string_view event, int relicId) {
    // Stops at the first bad attribute, and the callers then drop the whole list. They ask before
    // changing anything, so a relic never ends up with half of an answer.
    for (const Ref<Drovik::EnchantAttr>& attribute : attributes) {
        if (!attribute) {
            ODebug::LogError(fmt::format("{}: relic {} has an empty enchant", event, relicId));
            return false;
        }
        if (!IsQuality(attribute->quality)) {
            ODebug::LogError(fmt::format("{}: relic {} has an enchant of kind {} with quality {}, which is no quality",
                                         event, relicId, attribute->enchant_id, attribute->quality));
            return false;
        }
    }
    return true;
}

// `counts` holds only kinds with at least one enchant, as `ReplaceEnchants` erases an entry that
// falls to 0, so being present is test enough.
bool AnyPresent(const OrderedMap<ERelictorEnchantType, int>& counts, std::span<const ERelictorEnchantType> types) {
    return std::any_of(types.begin(), types.end(),
                       [&counts](ERelictorEnchantType type) { return counts.contains(type); });
}

/// The damage type whose factor an attribute of the kind multiplies.
std::optional<EDamageType> DamageTypeOf(ERelictorEnchantType type) {
    // The kinds without a damage type give nothing, which lets `RefreshEnchantDamage` go on to ask
    // for a tower class.
    switch (type) {
        case ERelictorEnchantType::SharpDamage: return EDamageType::Sharp;
        case ERelictorEnchantType::MagicDamage: return EDamageType::Magic;
        case ERelictorEnchantType::BlastDamage: return EDamageType::Blast;
        default: return std::nullopt;
    }
}

/// The tower class whose factor an attribute of the kind multiplies.
std::optional<ETowerType> TowerClassOf(ERelictorEnchantType type) {
    switch (type) {
        case ERelictorEnchantType::SharpTower: return ETowerType::Sharp;
        case ERelictorEnchantType::BlastTower: return ETowerType::Blast;
        case ERelictorEnchantType::MagicTower: return ETowerType::Magic;
        case ERelictorEnchantType::SummonTower: return ETowerType::Summon;
        default: return std::nullopt;
    }
}

/// Factors start at 1; (1 + value) is worked out in single precision and multiplied in double.
template <class Key>
void MultiplyFactor(OrderedMap<Key, double>& factors, Key key, float value) {
    // The first enchant for a key inserts 1.0, and later ones multiply what is there: values of
    // 0.1 and 0.2 give 1.1 × 1.2 = 1.32, not 1.3.
    factors.try_emplace(key, 1.0).first->second *= static_cast<double>(1 + value);
}

int RelicId(const RelictorData& relic) {
    return static_cast<int>(relic.m_rawRelic->id);
}

}  // namespace

// Requests.

RelictorManager::ECanUnlockEnchantResult RelictorManager::CanUnlockEnchant(const RelictorData& relic) const {
    // Tested first, so a relic that already has enchants reports that, even with no slot or stone
    // left.
    if (!relic.m_enchantDataList.empty()) return ECanUnlockEnchantResult::UnlockAlready;
    const Ref<UResearchLevelData> research = GetResearchLevelData(m_researchLevel);
    // The research level sets how many relics may carry enchants. With an `unlockCount` of 3, a
    // third relic can still be unlocked while two carry some, and a fourth cannot. A level without
    // a record allows none.
    if (!research || m_unlockedEnchantCount >= research->unlockCount) return ECanUnlockEnchantResult::OutOfSlot;
    const std::uint32_t stones = m_resourceManager ? m_resourceManager->EnchantStone() : 0;
    return stones == 0 ? ECanUnlockEnchantResult::OutOfEnchantStone : ECanUnlockEnchantResult::Success;
}

RelictorManager::ECanUnlockEnchantResult RelictorManager::TryUnlockEnchant(RelictorData& relic) {
    const ECanUnlockEnchantResult result = CanUnlockEnchant(relic);
    if (result != ECanUnlockEnchantResult::Success) return result;
    // Sends the request only. The enchants, the count and the factors wait for the answer, so a
    // refused unlock leaves nothing to undo.
    m_manager->m_role->reqUnlockArtifactEnchant(RelicId(relic));
    UIManager::ShowTipMask(RELICTOR_MASK);
    return result;
}

RelictorManager::ECanRefreshEnchantResult RelictorManager::CanRefreshEnchant(const RelictorData& relic,
                                                                             std::uint8_t mask) const {
    // A relic without enchants has nothing to roll again; it has to go through the unlock first.
    if (relic.m_enchantDataList.empty()) return ECanRefreshEnchantResult::NotYetUnlock;
    // Only the slots' bits count: with every slot locked there is nothing to roll, whatever the bits above say.
    const unsigned slotBits = mask & static_cast<unsigned>(Relictor::s_enchantMaxSlotMask);
    // Each set bit is a slot that keeps its enchant, so a mask of 101 in binary has two locked
    // slots.
    const auto locked = static_cast<std::size_t>(std::popcount(slotBits));
    // The second test guards the index into the price array below, whatever length the array has.
    if (slotBits == static_cast<unsigned>(Relictor::s_enchantMaxSlotMask) ||
        locked >= Relictor::s_lockAttrCostArr.size()) {
        return ECanRefreshEnchantResult::InvalidMask;
    }
    const std::uint64_t essence = m_resourceManager ? m_resourceManager->EnchantEssence() : 0;
    // The price depends on how many slots are locked, not on which ones: entry 0 is a roll with
    // none locked, entry 2 one with two locked.
    if (essence < Relictor::s_lockAttrCostArr[locked]) return ECanRefreshEnchantResult::OutOfEnchantEssence;
    return ECanRefreshEnchantResult::Success;
}

RelictorManager::ECanRefreshEnchantResult RelictorManager::TryRefreshEnchant(RelictorData& relic,
                                                                             CommMacro::ENCHANTING_SCROLL_TYPE type,
                                                                             std::uint8_t mask) {
    const ECanRefreshEnchantResult result = CanRefreshEnchant(relic, mask);
    if (result != ECanRefreshEnchantResult::Success) return result;
    // The mask goes out as it was passed in, higher bits included; `slotBits` serves only for the
    // checks.
    m_manager->m_role->reqRefreshEnchantAttrs(RelicId(relic), static_cast<std::int8_t>(mask),
                                              static_cast<std::int8_t>(type));
    UIManager::ShowTipMask(RELICTOR_MASK);
    return result;
}

// The factors.

void RelictorManager::RefreshEnchantDamage() {
    // Both maps are built anew from all owned relics, so no factor has to be divided out again
    // when an enchant is replaced or a relic is dissolved.
    m_damageTypeEnchantDamageMap.clear();
    m_towerTypeEnchantDamageMap.clear();
    for (const Ref<RelictorData>& relic : m_relictorList) {
        for (const Ref<RelictorEnchantData>& enchant : relic->m_enchantDataList) {
            // A kind feeds one of the two maps at most. The kinds that match neither act through
            // their rate in `RefreshDamagePercentAdditive`.
            if (const std::optional<EDamageType> damageType = DamageTypeOf(enchant->enchantType)) {
                MultiplyFactor(m_damageTypeEnchantDamageMap, *damageType, enchant->value);
            } else if (const std::optional<ETowerType> towerClass = TowerClassOf(enchant->enchantType)) {
                MultiplyFactor(m_towerTypeEnchantDamageMap, *towerClass, enchant->value);
            }
        }
    }
}

double RelictorManager::GetEnchantDamageByTowerData(const TowerData& towerData) {
    // Enchants do not count in a challenge; the maps stay as they are and are simply not read, so
    // nothing needs rebuilding afterwards.
    if (InChallenge()) return 1;
    const double* ofAll = FindValue(m_towerTypeEnchantDamageMap, ETowerType::All);
    double factor = ofAll ? *ofAll : 1;
    // The class must lie strictly above `All`, or the factor for `All` would be applied twice. A
    // class out of range gets no factor of its own.
    if (towerData.m_iClass > static_cast<int>(ETowerType::All) &&
        towerData.m_iClass < static_cast<int>(ETowerType::Count)) {
        const double* ofClass = FindValue(m_towerTypeEnchantDamageMap, static_cast<ETowerType>(towerData.m_iClass));
        if (ofClass) factor *= *ofClass;
    }
    return factor;
}

double RelictorManager::GetEnchantDamageByDamageType(EDamageType type) {
    if (InChallenge()) return 1;
    // A damage type that no enchant names has no entry and counts as 1.
    const double* factor = FindValue(m_damageTypeEnchantDamageMap, type);
    return factor ? *factor : 1;
}

// Server events.

void RelictorManager::ntfArtifactEnchantInfo(const std::vector<Ref<Drovik::ArtifactEnchant>>& enchants) {
    constexpr std::string_view EVENT = "ntfArtifactEnchantInfo";
    // The load is the whole state: a second one replaces the lists, as it restarts the counts.
    for (const Ref<RelictorData>& relic : m_allRelictorMap) {
        if (relic) relic->m_enchantDataList.clear();
    }
    // The count and the kind map restart together with the cleared lists, as the loop below counts
    // every accepted record from zero.
    m_unlockedEnchantCount = 0;
    m_validEnchantTypeMap.clear();
    for (const Ref<Drovik::ArtifactEnchant>& record : enchants) {
        if (!record) {
            ODebug::LogError(fmt::format("{}: an empty record", EVENT));
            continue;
        }
        const Ref<RelictorData> relic = GetRelictor(record->artifact_id);
        if (!relic) {
            ODebug::LogError(fmt::format("{}: relic {} is none", EVENT, record->artifact_id));
            continue;
        }
        // Passed over without a log line. Ownership comes from `m_relictorList`, which
        // `ntfAllRelictorLoad` must have filled by now.
        if (!IsOwned(*relic)) continue;
        if (!relic->m_enchantDataList.empty()) {
            ODebug::LogError(
                fmt::format("{}: relic {} is listed twice; the first list counts", EVENT, record->artifact_id));
            continue;
        }
        // Checked before `AddEnchants`, which reads each attribute without a null test.
        if (!ValidAttributes(record->attr_list, EVENT, record->artifact_id)) continue;
        AddEnchants(*relic, record->attr_list);
        // A record with an empty attribute list takes up no slot.
        if (!relic->m_enchantDataList.empty()) ++m_unlockedEnchantCount;
    }
    // Run once after the loop, as both refreshes go through every owned relic.
    RefreshEnchantDamage();
    RefreshDamagePercentAdditive();
}

void RelictorManager::respUnlockArtifactEnchant(int id, const std::vector<Ref<Drovik::EnchantAttr>>& attributes) {
    ReplaceEnchants(id, attributes, true);
}

void RelictorManager::respSaveEnchantAttrs(int id, const std::vector<Ref<Drovik::EnchantAttr>>& attributes) {
    ReplaceEnchants(id, attributes, false);
}

void RelictorManager::ReplaceEnchants(int id, const std::vector<Ref<Drovik::EnchantAttr>>& attributes, bool unlock) {
    const std::string_view event = unlock ? "respUnlockArtifactEnchant" : "respSaveEnchantAttrs";
    // The answer ends the wait that the request began, whatever it says.
    UIManager::HideMask(RELICTOR_MASK);
    const Ref<RelictorData> relic = GetRelictor(id);
    if (!relic || !IsOwned(*relic)) {
        ODebug::LogError(fmt::format("{}: relic {} is none that the player owns", event, id));
        return;
    }
    if (!ValidAttributes(attributes, event, id)) return;
    // Has to be read before the list is cleared, as the change in the count further down compares
    // before with after.
    const bool carried = !relic->m_enchantDataList.empty();
    for (const Ref<RelictorEnchantData>& enchant : relic->m_enchantDataList) {
        // Takes the old enchants out of the kind counts. An entry that reaches 0 is erased, not
        // kept, because `HasEnchantType` asks only whether the key exists.
        const auto count = m_validEnchantTypeMap.find(enchant->enchantType);
        if (count != m_validEnchantTypeMap.end() && --count->second <= 0) m_validEnchantTypeMap.erase(count);
    }
    relic->m_enchantDataList.clear();
    AddEnchants(*relic, attributes);
    // Counted as the relics that carry attributes, so that a repeated answer or an emptied list keeps it true.
    m_unlockedEnchantCount += static_cast<int>(!relic->m_enchantDataList.empty()) - static_cast<int>(carried);
    // The listeners are told before the two refreshes, so damage figures read inside this callback
    // are those from before the change.
    NotifyForward(&IRelictorManagerCallback::OnRelictorEnchantChanged, *relic);
    RefreshEnchantDamage();
    RefreshDamagePercentAdditive();
}

void RelictorManager::AddEnchants(RelictorData& relic, const std::vector<Ref<Drovik::EnchantAttr>>& attributes) {
    // Expects a list that `ValidAttributes` has passed, and appends to what the relic holds, so
    // callers clear the old list first.
    for (const Ref<Drovik::EnchantAttr>& attribute : attributes) {
        const auto enchant = Make<RelictorEnchantData>();
        enchant->enchantType = static_cast<ERelictorEnchantType>(attribute->enchant_id);
        enchant->quality = static_cast<EItemQuality>(attribute->quality);
        enchant->rawValue = attribute->value;
        // The cast comes before the division so that the fraction survives: with a divisor of
        // 10000, a raw value of 1500 becomes 0.15.
        enchant->value = static_cast<float>(attribute->value) / Relictor::s_enchantDivValue;
        relic.m_enchantDataList.push_back(enchant);
        // A new key starts at 0 and becomes 1. `ReplaceEnchants` takes off the same amount when
        // the enchant goes.
        ++m_validEnchantTypeMap[enchant->enchantType];
    }
}

bool RelictorManager::HasEnchantType(ERelictorEnchantType type) const {
    return m_validEnchantTypeMap.contains(type);
}

// What the rates count: the relics' damage is worked out again only when an attribute counts what changed.

void RelictorManager::OnTowerItemChanged([[maybe_unused]] int towerClass,
                                         [[maybe_unused]] UTowerItemRelativeData& relativeData,
                                         [[maybe_unused]] const std::vector<Ref<ItemData>>& handleItems) {
    // One refresh covers all six kinds, since it asks for every rate anew.
    if (AnyPresent(m_validEnchantTypeMap, ITEM_CHANGE_TYPES)) RefreshDamagePercentAdditive();
}

void RelictorManager::OnUpgradeItem([[maybe_unused]] int towerClass, [[maybe_unused]] ItemData& itemData,
                                    [[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {
    // A level gained changes neither an item's place in the mythic count nor the number of towers,
    // so the shorter list of kinds is enough.
    if (AnyPresent(m_validEnchantTypeMap, ITEM_LEVEL_TYPES)) RefreshDamagePercentAdditive();
}

void RelictorManager::OnRuneStoneReplace([[maybe_unused]] int index) {
    // The sum reads the stones through the legendary count alone, so other enchant kinds need no
    // new sum.
    if (HasEnchantType(ERelictorEnchantType::EachLegendRuneStone)) RefreshDamagePercentAdditive();
}

void RelictorManager::OnRuneStoneUnequip([[maybe_unused]] int index) {
    if (HasEnchantType(ERelictorEnchantType::EachLegendRuneStone)) RefreshDamagePercentAdditive();
}

void RelictorManager::OnBuilderLevelChanged([[maybe_unused]] int level, bool isLevelUp) {
    // A change that is not a level-up is ignored, whatever enchants are present.
    if (isLevelUp && HasEnchantType(ERelictorEnchantType::BuilderLevel)) RefreshDamagePercentAdditive();
}

void RelictorManager::OnPetLevelUp([[maybe_unused]] UPetRelativeData& pet) {
    if (HasEnchantType(ERelictorEnchantType::PetTotalLevel)) RefreshDamagePercentAdditive();
}

void RelictorManager::OnUnlockPet([[maybe_unused]] UPetRelativeData& pet) {
    // A new pet brings its own level into the total, so unlocking one matters to this kind just as
    // a level-up does.
    if (HasEnchantType(ERelictorEnchantType::PetTotalLevel)) RefreshDamagePercentAdditive();
}

void RelictorManager::OnUnlockTower([[maybe_unused]] TowerData& towerData) {}
void RelictorManager::OnTowerActiveChanged([[maybe_unused]] int towerClass,
                                           [[maybe_unused]] const Ref<TowerData>& towerData) {}
void RelictorManager::OnItemListChanged() {}
void RelictorManager::OnExplodedItem([[maybe_unused]] const std::vector<Ref<ItemData>>& itemList) {}
void RelictorManager::OnSynthesisItem([[maybe_unused]] ItemData& itemData, [[maybe_unused]] EItemQuality quality) {}
void RelictorManager::OnPetChanged([[maybe_unused]] UPetRelativeData& pet) {}
void RelictorManager::OnBuilderExpChanged([[maybe_unused]] int level, [[maybe_unused]] int exp) {}
void RelictorManager::OnBuilderPriceChanged([[maybe_unused]] Value price) {}
void RelictorManager::OnSuitRefresh([[maybe_unused]] int towerId, [[maybe_unused]] std::uint32_t effectRecipeId,
                                    [[maybe_unused]] std::uint32_t lockRecipeId) {}
void RelictorManager::OnSuitChange([[maybe_unused]] int towerId, [[maybe_unused]] std::uint32_t effectRecipeId) {}
void RelictorManager::OnRuneStoneUpgrade([[maybe_unused]] int index) {}

}  // namespace OrvixLogic
