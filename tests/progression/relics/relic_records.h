/*
 * Builds the server records that relic tests deliver as messages, so that a test can write a relic
 * or an enchant as a few plain numbers.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "config/enums/item_enums.h"
#include "server_client/server_records.h"

namespace OrvixLogic::testing_relics {

/// A relic as the server's load reports it.
struct ArtifactEntry {
    int id;
    int level;
    int star;
    int status;  ///< 1 owned, 3 dissolved.
};

// Keeps the order of the entries and checks nothing, so unknown ids and odd states reach the
// manager as written.
inline std::vector<Ref<Drovik::Artifact>> Artifacts(const std::vector<ArtifactEntry>& entries) {
    std::vector<Ref<Drovik::Artifact>> records;
    for (const ArtifactEntry& entry : entries) {
        const auto record = Make<Drovik::Artifact>();
        record->ID = entry.id;
        record->Level = entry.level;
        record->Star = entry.star;
        record->Status = static_cast<std::uint8_t>(entry.status);
        records.push_back(record);
    }
    return records;
}

/// An enchant attribute; `raw` is in ten-millionths.
inline Ref<Drovik::EnchantAttr> EnchantAttribute(ERelictorEnchantType type, int raw, int quality) {
    const auto attribute = Make<Drovik::EnchantAttr>();
    // Both narrow to eight bits; a raw value of 500000 stands for 0.05.
    attribute->enchant_id = static_cast<std::int8_t>(type);
    attribute->quality = static_cast<std::int8_t>(quality);
    attribute->value = raw;
    return attribute;
}

}  // namespace OrvixLogic::testing_relics
