#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "server/game/sample_progression.h"

// What the answers of `SampleProgression` share: the client's records of relics and enchants, the currency news, and
// the sums of the server's balances.

namespace sample::progression {

/// Logs the refusal ("The game server refuses " and `what`), and gives the answer that tells the client.
SampleEvents Refused(const std::string& what, SampleEvent answer);

/// `a` + `b`, for `b` ≥ 0, at most `limit`.
inline std::int64_t Add(std::int64_t a, std::int64_t b, std::int64_t limit = std::numeric_limits<std::int64_t>::max()) {
    return b > limit - a ? limit : a + b;
}

/// Whether the balance pays the price.
inline bool Pays(std::int64_t balance, std::uint64_t price) {
    return std::cmp_greater_equal(balance, price);
}

/// The client's `Artifact`.
CallRecord RelicRecord(const SampleRelic& relic);
/// The client's `EnchantAttr` list.
CallList EnchantRecords(const std::vector<SampleEnchant>& enchants);

/// The news of a currency's new balance, as the client's economy takes it.
inline SampleEvent RelicCoinsNews(const SampleProgress& progress) {
    return {"ntfRelicLoad", {progress.relicCoins}};
}
inline SampleEvent DiamondsNews(const SampleProgress& progress) {
    return {"ntfDiamondLoad", {progress.diamonds}};
}
inline SampleEvent EnchantStonesNews(const SampleProgress& progress) {
    return {"ntfEnchantStoneLoad", {progress.enchantStones}};
}
inline SampleEvent EnchantEssenceNews(const SampleProgress& progress) {
    return {"ntfEnchantEssenceLoad", {progress.enchantEssence}};
}
inline SampleEvent ItemExpNews(const SampleProgress& progress) {
    return {"ntfItemExpLoad", {progress.itemExp}};
}
inline SampleEvent DebrisNews(const SampleProgress& progress) {
    return {"ntfDebrisLoad", {progress.debris}};
}

}  // namespace sample::progression
