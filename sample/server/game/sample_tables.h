#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/object.h"

class EnchantValueData;
class RelictorDataItem;
class RelictorLevelDataItem;
class RelictorResearchDataItem;
class ScienceData;

namespace sample {

/// The rows of the sample's tables that the game server's progression answers read, in the client's own row classes:
/// the relics with their breakthrough and research levels, the enchants' value ranges and quality weights, the science
/// nodes, the heroes with the player levels that unlock them, the length of an automatic merge and the price of an
/// item merge. Read once and then only read. A table that is missing or bad is logged and taken as empty, so that the
/// requests that need it are refused; a bad row is left out of the table with a log line.
struct SampleTables {
    /// The JSON text of a table by its row class's name; none when there is no such table.
    using Reader = std::function<std::optional<std::string>(const std::string& table)>;

    /// No rows at all.
    SampleTables() = default;
    explicit SampleTables(const Reader& read);

    /// From the tables' files in the folder, as sample/tables holds them.
    static std::shared_ptr<const SampleTables> FromFolder(const std::filesystem::path& folder);
    /// From the tables' bundle in the current version of a packed CDN tree, as the client downloads them.
    static std::shared_ptr<const SampleTables> FromCdn(const std::filesystem::path& cdnFolder);

    std::map<std::int64_t, Ref<RelictorDataItem>> relics;
    std::map<std::int64_t, Ref<RelictorLevelDataItem>> breakthroughs;  ///< By breakthrough level.
    std::map<std::int64_t, Ref<RelictorResearchDataItem>> research;    ///< By research level.
    std::map<std::int64_t, Ref<EnchantValueData>> enchantValues;       ///< By enchant type.
    std::map<std::int64_t, std::int64_t> enchantQualityWeights;        ///< By quality: how often it is rolled.
    std::map<std::int64_t, Ref<ScienceData>> science;                  ///< By node id.
    /// Every hero, with the lowest player level that unlocks it; 0 for one that no level unlocks.
    std::map<std::int64_t, std::int64_t> heroUnlockLevels;
    std::int64_t autoMergeSeconds = 0;                 ///< The length of an automatic-merge window.
    std::map<std::int64_t, std::int64_t> mergeDebris;  ///< By item quality: the debris that making an item costs.
};

}  // namespace sample
