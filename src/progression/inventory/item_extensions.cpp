/*
 * Turns the server's item records and reward numbers into ItemData objects. The record overloads
 * go through FromRecord, while a reward is read by position; both check the quality first and end
 * in ToItemRandomStatus for each stat. Bad input costs as little as possible: an unknown quality
 * drops the item, an unknown stat drops only that stat, and an unknown kind leaves the item with a
 * null m_rawItem. Callers must therefore expect null items, null kinds and lists shorter than the
 * input.
 */
#include "progression/inventory/item_extensions.h"

#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "config/indexer_static.h"
#include "config/records/status_ranges.h"
#include "config/rows/item_rows.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

constexpr float STAT_UNITS = 10000;  ///< The server gives fractions in ten-thousandths.
constexpr int HIGHEST_QUALITY = static_cast<int>(EItemQuality::Myth);

// Positions in a reward's number list. FirstStat is also the least length of an item, 6; pairs of
// stat kind and value follow from there.
enum RewardField : std::size_t { Uid, Kind, Quality, Level, Unused, UpQuality, FirstStat };

// Compares in 64 bits before narrowing, so a number too large becomes the type's maximum instead
// of wrapping to a small, plausible one.
template <class Integer>
Integer Clamped(std::uint64_t value) {
    return static_cast<Integer>(std::min<std::uint64_t>(value, std::numeric_limits<Integer>::max()));
}

Ref<ItemDataItem> KindOf(std::uint64_t kindId, std::uint64_t uid) {
    Ref<ItemDataItem> kind;
    // An id beyond 32 bits is not looked up at all, since clamping it would ask for an id that the
    // server never sent.
    if (kindId <= std::numeric_limits<std::uint32_t>::max())
        kind = IndexerStatic::GetRawItem(Clamped<std::uint32_t>(kindId));
    if (!kind) ODebug::LogWarning(fmt::format("Item {} is of kind {}, which the item table lacks", uid, kindId));
    return kind;
}

// Has to pass before a number is cast to EItemQuality, because the cast itself checks nothing.
bool IsQuality(std::uint64_t quality, std::uint64_t uid) {
    if (quality <= HIGHEST_QUALITY) return true;
    ODebug::LogError(fmt::format("Item {} has the quality {}, which is none", uid, quality));
    return false;
}

// A negative id such as -5 becomes the largest 64-bit number, which KindOf treats as a kind
// without a row.
std::uint64_t KindId(std::int32_t resId) {
    return resId < 0 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(resId);
}

bool IsWhole(ETowerAdditiveStatus prop) {
    using enum ETowerAdditiveStatus;
    return prop == SharpPenetration || prop == BlastPenetration || prop == MagicPenetration;
}

template <class Record>
Ref<ItemData> FromRecord(const Record& record) {
    if (!IsQuality(record.Quality, record.UID)) return nullptr;
    return Make<ItemData>(record.UID, KindOf(KindId(record.ResID), record.UID), record.Level,
                          static_cast<EItemQuality>(record.Quality),
                          ItemExtensions::ToItemRandomStatusList(record.PropList));
}

// Null records and those without a usable quality are left out, so positions in the result need
// not match the input.
template <class Record>
std::vector<Ref<ItemData>> FromRecords(const std::vector<Ref<Record>>& records) {
    std::vector<Ref<ItemData>> items;
    items.reserve(records.size());
    for (const Ref<Record>& record : records) {
        if (!record) continue;
        if (Ref<ItemData> item = ItemExtensions::ToItemData(*record)) items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

Ref<ItemData> ItemExtensions::ToItemData(const Drovik::BagWeapon& bagWeapon) {
    return FromRecord(bagWeapon);
}

Ref<ItemData> ItemExtensions::ToItemData(const Drovik::Weapon& weapon) {
    Ref<ItemData> item = FromRecord(weapon);
    // Only this record type sets the flag here; an item from a BagWeapon keeps the default false.
    if (item) item->m_bUpQuality = weapon.UpQuality == 1;
    return item;
}

// For example 9001, 12, 2, 20, 0, 1, 3, 250 is item 9001 of kind 12, quality 2 and level 20 with
// the up-quality flag set, and one stat of kind 3 with the raw value 250. The fifth number is not
// read.
Ref<ItemData> ItemExtensions::ToItemData(const std::vector<std::uint64_t>& rewardValue) {
    if (rewardValue.size() < FirstStat) {
        ODebug::LogError(fmt::format("A reward of {} numbers describes no item", rewardValue.size()));
        return nullptr;
    }
    const std::uint64_t uid = rewardValue[Uid];
    if (!IsQuality(rewardValue[Quality], uid)) return nullptr;
    const std::vector<std::uint64_t> stats(rewardValue.begin() + FirstStat, rewardValue.end());
    Ref<ItemData> item = Make<ItemData>(uid, KindOf(rewardValue[Kind], uid), Clamped<int>(rewardValue[Level]),
                                        static_cast<EItemQuality>(rewardValue[Quality]), ToItemRandomStatusList(stats));
    item->m_bUpQuality = rewardValue[UpQuality] == 1;
    return item;
}

std::vector<Ref<ItemData>> ItemExtensions::ToItemDataList(const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons) {
    return FromRecords(bagWeapons);
}

std::vector<Ref<ItemData>> ItemExtensions::ToItemDataList(const std::vector<Ref<Drovik::Weapon>>& weapons) {
    return FromRecords(weapons);
}

std::vector<Ref<ItemData>> ItemExtensions::ToItemDataList(const std::vector<Ref<Drovik::RewardValue>>& rewards) {
    std::vector<Ref<ItemData>> items;
    items.reserve(rewards.size());
    for (const Ref<Drovik::RewardValue>& reward : rewards) {
        if (!reward) continue;
        if (Ref<ItemData> item = ToItemData(reward->value)) items.push_back(std::move(item));
    }
    return items;
}

std::vector<Ref<ItemRandomStatus>> ItemExtensions::ToItemRandomStatusList(
    const std::vector<Ref<Drovik::KeyValue>>& props) {
    std::vector<Ref<ItemRandomStatus>> stats;
    stats.reserve(props.size());
    for (const Ref<Drovik::KeyValue>& prop : props) {
        if (!prop) continue;
        if (Ref<ItemRandomStatus> stat = ToItemRandomStatus(prop->Key, prop->Value)) stats.push_back(std::move(stat));
    }
    return stats;
}

std::vector<Ref<ItemRandomStatus>> ItemExtensions::ToItemRandomStatusList(const std::vector<std::uint64_t>& props) {
    std::vector<Ref<ItemRandomStatus>> stats;
    // Takes the numbers in pairs and ignores a last one without a partner: seven numbers give
    // three pairs. Writing index + 1 on the left keeps an empty list from underflowing.
    for (std::size_t index = 0; index + 1 < props.size(); index += 2) {
        if (Ref<ItemRandomStatus> stat = ToItemRandomStatus(props[index], props[index + 1])) {
            stats.push_back(std::move(stat));
        }
    }
    return stats;
}

Ref<ItemRandomStatus> ItemExtensions::ToItemRandomStatus(std::uint64_t kind, std::uint64_t value) {
    // Clamping keeps a huge kind from wrapping to a real one; 4294967297 cut to 32 bits would be
    // 1.
    const int serverKind = Clamped<int>(kind);
    const ETowerAdditiveStatus prop = GameExtensions::Remap(serverKind);
    // The server's number serves twice: Remap turns it into the tower stat, and the number itself
    // finds the record that supplies the type. A stat lacking either is dropped.
    const Ref<RandomStatusData> record =
        prop == ETowerAdditiveStatus::Invalid
            ? nullptr
            : IndexerStatic::GetRandomStatus(static_cast<EValidRandomStatus>(serverKind));
    if (!record) {
        ODebug::LogError(fmt::format("An item stat of kind {} is none that items have", kind));
        return nullptr;
    }
    const Ref<ItemRandomStatus> stat = Make<ItemRandomStatus>();
    stat->m_prop = prop;
    stat->m_type = record->m_type;
    // A raw 250 becomes 0.025 for a fraction but stays 250 for a penetration.
    stat->m_value = IsWhole(prop) ? static_cast<float>(value) : static_cast<float>(value) / STAT_UNITS;
    return stat;
}

}  // namespace OrvixLogic
