/*
 * Answers the relic requests, each in the same order: find the relic or table row, check the
 * conditions, work out the price, and only then change balances and records. The number of owned
 * relics sets the price of a draw, a re-obtain and a dissolve. The breakthrough level sets the
 * level cap, which bounds upgrades and is a condition of research; the research level in turn
 * limits how many relics carry enchants. Relics are never erased from the player's map, only
 * marked as dissolved, and both the draw and the re-obtain depend on that. Draws and enchant rolls
 * share one random engine, locked while it is used.
 */
#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "config/constants/common_config.h"
#include "config/records/status_ranges.h"
#include "config/rows/relic_rows.h"
#include "platform/core/numbers.h"
#include "server/game/sample_progression.h"
#include "server/game/sample_progression_records.h"

// The relics of `SampleProgression`: draws, re-obtains, upgrades, dissolves, the breakthrough, the research and the
// enchants.

namespace sample {

namespace {

using progression::Pays;
using progression::Refused;

// The tables write coefficients as whole ten-thousandths: 12500 stands for 1.25.
constexpr float TEN_THOUSANDTHS = 10000.0f;
constexpr int STAR_EVERY_LEVELS = 10;  ///< A relic needs a star for each ten levels before it levels on.
/// The upper bound of the last breakthrough's price range, which holds for every level past it.
constexpr std::int64_t LAST_PRICE_RANGE_END = 99'999'999;
// Bounds a quality before it indexes the minimum and maximum values of an enchant type.
constexpr std::int64_t ENCHANT_QUALITIES = 5;

// The price rules take an `int`. A value outside its range is held at 0 or at the maximum, where a
// plain cast could turn it into an unrelated number.
int AsInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// Stops at the maximum instead of wrapping round, since a wrapped total would be a small price
// that the player could pay. Comparing with the room left above `a` keeps the test itself from
// overflowing.
std::uint64_t AddPrice(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

/// A cost that the table writes as a text; none when it is no unsigned number.
std::optional<std::uint64_t> CostOf(const std::string& text) {
    std::uint64_t cost = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cost);
    // The number has to fill the whole text: "120" gives 120, while "120x", " 120", "-1", an empty
    // text and a number too large for 64 bits give none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return cost;
}

// Counts by status, because dissolved relics stay in the map and its size would include them.
std::int64_t OwnedCount(const SampleProgress& progress) {
    return std::ranges::count(progress.relics, SampleRelic::OWNED,
                              [](const auto& entry) { return entry.second.status; });
}

// Null both for an unknown relic and for one in another status. The pointer leads into the
// player's own map, so writing through it changes the player.
SampleRelic* Find(SampleProgress& progress, std::int64_t id, std::int64_t status) {
    const auto found = progress.relics.find(id);
    return found != progress.relics.end() && found->second.status == status ? &found->second : nullptr;
}

}  // namespace

namespace progression {

CallRecord RelicRecord(const SampleRelic& relic) {
    return {{"ID", relic.id}, {"Level", relic.level}, {"Star", relic.star}, {"Status", relic.status}};
}

CallList EnchantRecords(const std::vector<SampleEnchant>& enchants) {
    CallList records;
    for (const SampleEnchant& enchant : enchants) {
        records.emplace_back(
            CallRecord{{"enchant_id", enchant.type}, {"quality", enchant.quality}, {"value", enchant.value}});
    }
    return records;
}

}  // namespace progression

SampleEvents SampleProgression::DrawRelic(SamplePlayer& player) {
    SampleProgress& progress = player.progress;
    const auto refuse = [](const std::string& why) {
        return Refused("a relic draw: " + why, {"respDrawRelictor", {FAILED, 0}});
    };
    std::vector<std::int64_t> left;
    for (const auto& [id, row] : m_tables->relics) {
        // A dissolved relic still has its record, so it is not drawn again; `RepoRelic` is its way
        // back.
        if (!progress.relics.contains(id)) left.push_back(id);
    }
    if (left.empty()) return refuse("every relic is drawn");
    // The price is that of the relic about to be owned: with 4 owned, the rule is asked for number
    // 5. A dissolve lowers the count and so changes the next price.
    const std::uint64_t price = m_prices->CalculateRelicCostByDrawRelictor(AsInt(OwnedCount(progress) + 1));
    if (!Pays(progress.relicCoins, price)) return refuse(fmt::format("it costs {}", price));
    std::int64_t id = 0;
    {
        const std::scoped_lock lock(m_randomMutex);
        // The upper bound needs a list that is not empty, or `size() - 1` would wrap round; the
        // check above ensures that.
        id = left[std::uniform_int_distribution<std::size_t>(0, left.size() - 1)(m_random)];
    }
    // `Pays` has shown that the price is no larger than a signed 64-bit balance, so this cast
    // keeps its value. The other charges in relic currency rest on the same check.
    progress.relicCoins -= static_cast<std::int64_t>(price);
    progress.relics[id] = SampleRelic{.id = id};
    return {progression::RelicCoinsNews(progress), {"respDrawRelictor", {DONE, id}}};
}

SampleEvents SampleProgression::RepoRelic(SamplePlayer& player, std::int64_t id) const {
    SampleProgress& progress = player.progress;
    const auto refuse = [&](const std::string& why) {
        return Refused(fmt::format("relic {} back: {}", id, why), {"respRepoRelictor", {FAILED, id}});
    };
    SampleRelic* relic = Find(progress, id, SampleRelic::DISSOLVED);
    if (!relic || !m_tables->relics.contains(id)) return refuse("it is no dissolved relic");
    const std::uint64_t price = m_prices->CalculateRelicCostByRepoRelictor(AsInt(OwnedCount(progress) + 1));
    if (!Pays(progress.relicCoins, price)) return refuse(fmt::format("it costs {}", price));
    // The record is then rebuilt from its defaults, which makes it owned again and drops the level
    // and star that a dissolve leaves in it.
    progress.relicCoins -= static_cast<std::int64_t>(price);
    *relic = SampleRelic{.id = id};
    return {progression::RelicCoinsNews(progress), {"respRepoRelictor", {DONE, id}}};
}

SampleEvents SampleProgression::UpLevelRelic(SamplePlayer& player, std::int64_t id, std::int64_t levels) const {
    SampleProgress& progress = player.progress;
    SampleRelic* relic = Find(progress, id, SampleRelic::OWNED);
    const auto refuse = [&](const std::string& why) {
        // `relic` is null when the player does not own it, and the refusal then reports level 0
        // and star 0.
        return Refused(fmt::format("{} levels of relic {}: {}", levels, id, why),
                       {"respUpLevelArtifact", {FAILED, id, relic ? relic->level : 0, relic ? relic->star : 0}});
    };
    const auto row = m_tables->relics.find(id);
    if (!relic || row == m_tables->relics.end()) return refuse("it is no owned relic");
    // The lower of the relic's own maximum and the breakthrough's cap holds. Without a
    // breakthrough record the cap is 0, and no upgrade passes.
    const std::int64_t cap = std::min<std::int64_t>(row->second->level_max, RelicLevelCap(progress));
    if (levels < 1) return refuse("no level is asked");
    if (relic->level >= row->second->level_max) return refuse("it is at its highest level");
    // The steps are taken together or not at all: at level 8 with a cap of 10, a request for 3
    // levels is refused, not cut to 2.
    if (relic->level + levels > cap) return refuse(fmt::format("that passes the level cap of {}", cap));
    // A copy, because `UpgradePrice` moves the star on while it adds up. The relic gets the new
    // star only once the price is known to be payable.
    std::int64_t star = relic->star;
    const std::uint64_t price =
        UpgradePrice(*relic, static_cast<float>(row->second->level_coef) / TEN_THOUSANDTHS, levels, star);
    if (!Pays(progress.relicCoins, price)) return refuse(fmt::format("it costs {}", price));
    progress.relicCoins -= static_cast<std::int64_t>(price);
    relic->level += levels;
    relic->star = star;
    return {progression::RelicCoinsNews(progress), {"respUpLevelArtifact", {DONE, id, relic->level, relic->star}}};
}

SampleEvents SampleProgression::ResolveRelic(SamplePlayer& player, std::int64_t id) const {
    SampleProgress& progress = player.progress;
    const auto refuse = [&](const std::string& why) {
        return Refused(fmt::format("a dissolve of relic {}: {}", id, why), {"respExplodedRelictor", {FAILED, id}});
    };
    SampleRelic* relic = Find(progress, id, SampleRelic::OWNED);
    if (!relic) return refuse("it is no owned relic");
    // Taken before the status changes, so the relic being dissolved is still counted in both the
    // fee and the refund.
    const int owned = AsInt(OwnedCount(progress));
    const int fee = m_prices->CalculateDiamondCostByExplodedRelictor(owned);
    if (progress.diamonds < fee) return refuse(fmt::format("it costs {} diamonds", fee));
    const std::uint64_t refund = m_prices->CalculateRelicByExplodedRelictor(owned);
    progress.diamonds -= fee;
    // The refund is unsigned, so it is held to the signed maximum before the cast; `Add` asks for
    // a number that is not negative.
    progress.relicCoins = progression::Add(progress.relicCoins, static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                                    refund, std::numeric_limits<std::int64_t>::max())));
    // The record stays, so that a draw passes the relic over and `RepoRelic` can find it. Clearing
    // its enchants frees a place under the limit that `UnlockEnchants` checks.
    relic->status = SampleRelic::DISSOLVED;
    relic->enchants.clear();
    return {progression::DiamondsNews(progress),
            progression::RelicCoinsNews(progress),
            {"respExplodedRelictor", {DONE, id}}};
}

SampleEvents SampleProgression::BreakThrough(SamplePlayer& player) const {
    SampleProgress& progress = player.progress;
    const auto refuse = [&](const std::string& why) {
        return Refused("a relic breakthrough: " + why, {"respBreakThroughArtifact", {FAILED, progress.breakthrough}});
    };
    const auto current = m_tables->breakthroughs.find(progress.breakthrough);
    // Two rows are needed: the current one for the conditions and the price, and the next one as
    // the level to reach.
    if (current == m_tables->breakthroughs.end() || !m_tables->breakthroughs.contains(progress.breakthrough + 1)) {
        return refuse("there is no next level");
    }
    const RelictorLevelDataItem& row = *current->second;
    const auto atCap = std::ranges::count_if(progress.relics, [&](const auto& entry) {
        return entry.second.status == SampleRelic::OWNED && entry.second.level >= row.relic_level;
    });
    // With a count of 2 and a level of 10 in the row, two owned relics at level 10 or higher are
    // enough. Dissolved relics keep their level but do not count.
    if (atCap < row.relic_count) {
        return refuse(fmt::format("it asks for {} relics at level {}", row.relic_count, row.relic_level));
    }
    const std::uint64_t price = m_prices->CalculateBreakthroughCostRelic(row.relic_level);
    if (!Pays(progress.relicCoins, price)) return refuse(fmt::format("it costs {}", price));
    progress.relicCoins -= static_cast<std::int64_t>(price);
    // This also raises the cap for upgrades, as `RelicLevelCap` now reads the next row.
    ++progress.breakthrough;
    return {progression::RelicCoinsNews(progress), {"respBreakThroughArtifact", {DONE, progress.breakthrough}}};
}

SampleEvents SampleProgression::UpLevelResearch(SamplePlayer& player) const {
    SampleProgress& progress = player.progress;
    const auto refuse = [&](const std::string& why) {
        return Refused("a relic research level: " + why, {"respUplevelArtifactResearch", {progress.research}});
    };
    // The conditions and costs stand in the row of the level to reach, unlike the breakthrough's,
    // which stand in the row of the current level.
    const auto next = m_tables->research.find(progress.research + 1);
    if (next == m_tables->research.end()) return refuse("there is no next level");
    const RelictorResearchDataItem& row = *next->second;
    const std::optional<std::uint64_t> cost = CostOf(row.relic_cost);
    if (!cost) return refuse(fmt::format("its relic cost \"{}\" is no number", row.relic_cost));
    if (player.maxStage < row.condition_stage) return refuse(fmt::format("it asks for stage {}", row.condition_stage));
    // This compares the cap that the breakthrough allows, not the level of any relic.
    if (RelicLevelCap(progress) < row.condition_level) {
        return refuse(fmt::format("it asks for a relic level cap of {}", row.condition_level));
    }
    if (!Pays(progress.relicCoins, *cost)) return refuse(fmt::format("it costs {}", *cost));
    // Both balances are checked before either is charged, so a lack of diamonds cannot cost relic
    // currency.
    if (progress.diamonds < row.diamond_cost) return refuse(fmt::format("it costs {} diamonds", row.diamond_cost));
    progress.relicCoins -= static_cast<std::int64_t>(*cost);
    progress.diamonds -= row.diamond_cost;
    ++progress.research;
    return {progression::RelicCoinsNews(progress),
            progression::DiamondsNews(progress),
            {"respUplevelArtifactResearch", {progress.research}}};
}

SampleEvents SampleProgression::UnlockEnchants(SamplePlayer& player, std::int64_t id) {
    SampleProgress& progress = player.progress;
    const auto refuse = [&](const std::string& why) {
        return Refused(fmt::format("the enchants of relic {}: {}", id, why),
                       {"respUnlockArtifactEnchant", {0, CallList{}}});
    };
    SampleRelic* relic = Find(progress, id, SampleRelic::OWNED);
    if (!relic) return refuse("it is no owned relic");
    if (!relic->enchants.empty()) return refuse("they are unlocked");
    const auto research = m_tables->research.find(progress.research);
    const std::int64_t slots = research == m_tables->research.end() ? 0 : research->second->unlock_count;
    const auto enchanted =
        std::ranges::count_if(progress.relics, [](const auto& entry) { return !entry.second.enchants.empty(); });
    // A research level without a row gives 0 slots and refuses. With 2 slots and two relics
    // already enchanted, a third is refused until one of them is dissolved.
    if (enchanted >= slots) return refuse(fmt::format("the research lets {} relics carry enchants", slots));
    if (progress.enchantStones < 1) return refuse("there is no enchant stone");
    // The set is rolled aside, and the stone is taken only when it is full, so a failed roll costs
    // nothing. The rolls are independent: a type can come up more than once.
    std::vector<SampleEnchant> enchants;
    for (int slot = 0; slot < CommonConfig::Relictor::s_enchantMaxSlot; ++slot) {
        const std::optional<SampleEnchant> enchant = RollEnchant();
        if (!enchant) return refuse("the tables give no enchant");
        enchants.push_back(*enchant);
    }
    --progress.enchantStones;
    relic->enchants = enchants;
    return {progression::EnchantStonesNews(progress),
            {"respUnlockArtifactEnchant", {id, progression::EnchantRecords(enchants)}}};
}

SampleEvents SampleProgression::RefreshEnchants(SamplePlayer& player, std::int64_t id, std::int64_t lockMask) {
    SampleProgress& progress = player.progress;
    const auto refuse = [&](const std::string& why) {
        return Refused(fmt::format("new enchants of relic {}: {}", id, why), {"respSaveEnchantAttrs", {0, CallList{}}});
    };
    SampleRelic* relic = Find(progress, id, SampleRelic::OWNED);
    if (!relic || relic->enchants.empty()) return refuse("it is no owned relic with enchants");
    // The client sends the mask as a signed byte; only its five lowest bits lock slots.
    const auto locked =
        static_cast<unsigned>(lockMask) & static_cast<unsigned>(CommonConfig::Relictor::s_enchantMaxSlotMask);
    // A mask of -1 has all its bits set and ends here too, as there would be nothing to roll.
    if (locked == static_cast<unsigned>(CommonConfig::Relictor::s_enchantMaxSlotMask)) {
        return refuse("every slot is locked");
    }
    const auto& costs = CommonConfig::Relictor::s_lockAttrCostArr;
    // The price goes by how many slots are locked, not which: binary 00101 locks slots 0 and 2, so
    // entry 2 is read. A count past the end of the list takes the last entry.
    const std::uint64_t cost = costs.at(std::min<std::size_t>(std::popcount(locked), costs.size() - 1));
    if (!Pays(progress.enchantEssence, cost)) return refuse(fmt::format("it costs {} enchant essence", cost));
    // The rolls go into a copy that starts with the old attributes, so locked slots keep theirs. A
    // failed roll drops the copy with nothing charged or changed.
    std::vector<SampleEnchant> enchants = relic->enchants;
    for (std::size_t slot = 0; slot < enchants.size(); ++slot) {
        if ((locked >> slot) & 1u) continue;
        const std::optional<SampleEnchant> enchant = RollEnchant();
        if (!enchant) return refuse("the tables give no enchant");
        enchants[slot] = *enchant;
    }
    progress.enchantEssence -= static_cast<std::int64_t>(cost);
    relic->enchants = enchants;
    return {progression::EnchantEssenceNews(progress),
            {"respSaveEnchantAttrs", {id, progression::EnchantRecords(enchants)}}};
}

std::int64_t SampleProgression::RelicLevelCap(const SampleProgress& progress) const {
    const auto record = m_tables->breakthroughs.find(progress.breakthrough);
    return record == m_tables->breakthroughs.end() ? 0 : record->second->relic_level;
}

/// As the client prices it: each step from a multiple of ten levels that lacks its star buys the star first, and
/// each step pays its price times the breakthrough coefficient of the level it starts from.
std::uint64_t SampleProgression::UpgradePrice(const SampleRelic& relic, float levelCoef, std::int64_t levels,
                                              std::int64_t& star) const {
    // A star purchase leaves `level` as it is, so one level can take two passes. From level 9 with
    // star 0, two levels pay the step from 9, then the first star, then the step from 10. Stopping
    // at level 10 would leave that star unbought until the next upgrade. The price rules get the
    // star and level as they were before each increase.
    std::uint64_t total = 0;
    for (std::int64_t level = relic.level; level < relic.level + levels;) {
        const std::int64_t from = level;
        std::uint64_t price = 0;
        if (star < level / STAR_EVERY_LEVELS) {
            price = m_prices->CalculateRelicCostByBreakRelictor(AsInt(star++), levelCoef);
        } else {
            price = m_prices->CalculateRelicCostByUpgradeRelictor(AsInt(level++), levelCoef);
        }
        // Both the cast and the sum stop at the largest unsigned value. That is more than a signed
        // balance can hold, so such a price is refused and never wraps to a cheap one.
        total = AddPrice(total, SaturatingCast<std::uint64_t>(BreakthroughCostCoef(from) * static_cast<float>(price)));
    }
    return total;
}

/// Each breakthrough row's coefficient holds from the level cap of the row before it (0 for the first) up to its own,
/// both included; past the last row's cap the last coefficient holds, and outside every range 1.
float SampleProgression::BreakthroughCostCoef(std::int64_t level) const {
    std::int64_t lower = 0;
    for (auto row = m_tables->breakthroughs.begin(); row != m_tables->breakthroughs.end(); ++row) {
        const bool last = std::next(row) == m_tables->breakthroughs.end();
        const std::int64_t upper = last ? LAST_PRICE_RANGE_END : row->second->relic_level;
        // Neighbouring ranges share a bound, and the earlier row wins it. With caps of 10 and 20,
        // level 10 takes the first coefficient and level 11 the second; level 25 still takes the
        // second, as the last row's range is extended.
        if (lower <= level && level <= upper) {
            return static_cast<float>(row->second->upgrade_cost_coef) / TEN_THOUSANDTHS;
        }
        lower = row->second->relic_level;
    }
    return 1;
}

/// A type of the enchant-value table, at random, of a quality that the quality table weighs and the type's row gives
/// values for, at random by the weights, and a value within the range of that quality, at random.
std::optional<SampleEnchant> SampleProgression::RollEnchant() {
    struct Choice {
        std::int64_t type;
        std::vector<std::int64_t> qualities;
        std::vector<std::int64_t> weights;
    };
    // Gathers the types that can give a value before anything is drawn, so a draw never has to be
    // repeated.
    std::vector<Choice> choices;
    for (const auto& [type, values] : m_tables->enchantValues) {
        if (type < 1 || type > std::numeric_limits<std::int8_t>::max()) continue;  // The client's is a signed byte.
        Choice choice{type, {}, {}};
        for (const auto& [quality, weight] : m_tables->enchantQualityWeights) {
            // The bounds are tested first, because the quality is then used as an index. A maximum
            // of 0 or less means that the type has no values at that quality.
            const bool hasValues = quality >= 0 && quality < ENCHANT_QUALITIES &&
                                   values->m_valueMax[static_cast<std::size_t>(quality)] > 0;
            if (weight <= 0 || !hasValues) continue;
            choice.qualities.push_back(quality);
            choice.weights.push_back(weight);
        }
        // A type without a usable quality is dropped, so the weighted draw below has at least one
        // positive weight to work with.
        if (!choice.qualities.empty()) choices.push_back(std::move(choice));
    }
    if (choices.empty()) return std::nullopt;
    // Held to the end, over all three draws. Callers must not hold this mutex, as it cannot be
    // locked twice by one thread.
    const std::scoped_lock lock(m_randomMutex);
    // Types are equally likely here; the weights matter only for the quality within the type.
    const Choice& choice = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(m_random)];
    // The draw gives a position, which fits `qualities` because both lists were filled in step.
    // With qualities 0 and 2 weighing 30 and 10, position 1 means quality 2 and comes up one time
    // in four.
    const std::int64_t quality =
        choice
            .qualities[std::discrete_distribution<std::size_t>(choice.weights.begin(), choice.weights.end())(m_random)];
    const EnchantValueData& values = *m_tables->enchantValues.at(choice.type);
    const int lowest = std::max(0, values.m_valueMin[static_cast<std::size_t>(quality)]);
    // The distribution needs bounds in order, so a maximum below the minimum is raised to it: 50
    // and 40 give 50 each time.
    const int highest = std::max(lowest, values.m_valueMax[static_cast<std::size_t>(quality)]);
    return SampleEnchant{choice.type, quality, std::uniform_int_distribution<std::int64_t>(lowest, highest)(m_random)};
}

}  // namespace sample
