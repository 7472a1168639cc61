/*
 * Answers the science, battle hero and automatic-merge requests, builds the events of entering the
 * game, and grants the currencies for a check. A request that can be refused runs its checks first
 * and changes the player after the last of them; its local `refuse` joins the request's own
 * failure answer to the shared `Refused`, which logs it. The points spent on science are stored
 * nowhere: they are summed from the node levels and the tables' prices, both for a node's
 * condition and for the reset. So the reset must take that sum before it clears the levels.
 */
#include "server/game/sample_progression.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "config/records/science_data.h"
#include "platform/core/log_sink.h"
#include "server/game/sample_progression_records.h"

// The science tree, the battle hero, the automatic merge and what entering the game sends of the progress. The relics
// are in sample_relics.cpp.

namespace sample {

namespace {

using progression::Refused;

/// The points that the node's levels cost.
std::int64_t SpentOn(const ScienceData& node, std::int64_t level) {
    // Entry 0 of the price list pays for level 1, so a node at level 2 with prices 1, 2 and 3 has
    // cost 1 + 2 = 3. A level past the end of the list adds nothing more.
    std::int64_t spent = 0;
    for (std::int64_t step = 0; step < level && std::cmp_less(step, node.m_iNeedPointForLevel.size()); ++step) {
        spent += node.m_iNeedPointForLevel[static_cast<std::size_t>(step)];
    }
    return spent;
}

/// The points spent in the nodes of the tree; in every tree for none.
std::int64_t Spent(const SampleTables& tables, const SampleProgress& progress,
                   std::optional<EScienceTreeType> tree = std::nullopt) {
    std::int64_t spent = 0;
    for (const auto& [id, level] : progress.science) {
        const auto node = tables.science.find(id);
        // A node that the tables lack has no price and counts for nothing. That test stands first
        // because the tree test reads the node's row.
        if (node == tables.science.end() || (tree && node->second->m_eScienceTreeType != *tree)) continue;
        spent += SpentOn(*node->second, level);
    }
    return spent;
}

/// Why the node may not go up a level now; none when it may.
std::optional<std::string> ScienceRefusal(const SampleTables& tables, const SampleProgress& progress,
                                          const ScienceData& node, std::int64_t level) {
    const auto levelOf = [&](std::int64_t id) {
        const auto found = progress.science.find(id);
        return found == progress.science.end() ? 0 : found->second;
    };
    // A needed id of 0 means no prerequisite; otherwise one level of that node is enough.
    if (node.m_iNeedScienceId != 0 && levelOf(node.m_iNeedScienceId) <= 0) {
        return fmt::format("node {} comes first", node.m_iNeedScienceId);
    }
    // Points in other trees do not count here, and meeting the number is enough: with 10 asked
    // for, 9 points refuse and 10 pass.
    if (node.m_iCondition == EScienceCondition::TotalInvest &&
        Spent(tables, progress, node.m_eScienceTreeType) < node.m_iConditionParams) {
        return fmt::format("it asks for {} points spent in its tree", node.m_iConditionParams);
    }
    // The second test keeps `level` a valid index for the price read below, even where the table's
    // maximum exceeds the number of prices: with a maximum of 5 and 3 prices, a node stops at
    // level 3.
    if (level >= node.m_iMaxLevel || std::cmp_greater_equal(level, node.m_iNeedPointForLevel.size())) {
        return std::string("it is at its highest level");
    }
    if (progress.talent < node.m_iNeedPointForLevel[static_cast<std::size_t>(level)]) {
        return std::string("the points fall short");
    }
    return std::nullopt;
}

}  // namespace

SampleEvents progression::Refused(const std::string& what, SampleEvent answer) {
    LogSink::Warning("The game server refuses " + what);
    return {std::move(answer)};
}

SampleProgression::SampleProgression(std::shared_ptr<const SampleTables> tables)
    : m_tables(std::move(tables)), m_prices(Make<OrvixLogic::ResourceManager>()) {}

// Defined here because the header only declares `ResourceManager`, while destroying the `Ref` to
// it may need the whole type.
SampleProgression::~SampleProgression() = default;

SampleEvents SampleProgression::Entry(const SampleProgress& progress) const {
    CallList science;
    for (const auto& [id, level] : progress.science) {
        const auto node = m_tables->science.find(id);
        // A level above the node's maximum is left out like an unknown node. Only the event omits
        // it; the player's record is not changed.
        if (node != m_tables->science.end() && level <= node->second->m_iMaxLevel) {
            science.emplace_back(CallRecord{{"Id", id}, {"Level", level}});
        } else {
            LogSink::Warning(
                fmt::format("The game server leaves out science node {} at level {}: the tables lack it", id, level));
        }
    }
    CallList relics;
    CallList enchants;
    for (const auto& [id, relic] : progress.relics) {
        if (!m_tables->relics.contains(id)) {
            LogSink::Warning(fmt::format("The game server leaves out relic {}: the tables lack it", id));
            continue;
        }
        relics.emplace_back(progression::RelicRecord(relic));
        // Dissolved relics are in the relic list too, with their status, but only a relic that
        // carries enchants gets an enchant record.
        if (!relic.enchants.empty()) {
            enchants.emplace_back(
                CallRecord{{"artifact_id", id}, {"attr_list", progression::EnchantRecords(relic.enchants)}});
        }
    }
    return {{"ntfScienceLoad", {progress.talent}},
            {"ntfScienceList", {science, CallList{}}},
            {"ntfAllRelictorLoad", {CallValue(relics)}},
            {"ntfArtifactEnchantInfo", {CallValue(enchants)}}};
}

SampleEvents SampleProgression::UpLevelScience(SamplePlayer& player, std::int64_t node) const {
    SampleProgress& progress = player.progress;
    const auto refuse = [&](const std::string& why) {
        return Refused(fmt::format("a level of science node {}: {}", node, why),
                       {"respUpLevelScience", {FAILED, node}});
    };
    const auto found = m_tables->science.find(node);
    if (found == m_tables->science.end()) return refuse("the tables lack it");
    const ScienceData& data = *found->second;
    const auto current = progress.science.find(node);
    const std::int64_t level = current == progress.science.end() ? 0 : current->second;
    if (const std::optional<std::string> why = ScienceRefusal(*m_tables, progress, data, level)) return refuse(*why);
    // `ScienceRefusal` has shown that `level` indexes the price list and that the points cover
    // this price, so the balance cannot fall below 0.
    progress.talent -= data.m_iNeedPointForLevel[static_cast<std::size_t>(level)];
    progress.science[node] = level + 1;
    return {{"respUpLevelScience", {DONE, node}}, {"ntfScienceLoad", {progress.talent}}};
}

SampleEvents SampleProgression::ResetScience(SamplePlayer& player) const {
    SampleProgress& progress = player.progress;
    const std::int64_t spent = Spent(*m_tables, progress);
    if (spent <= 0) return Refused("a reset of the science tree: no point is spent", {"respResetScience", {FAILED}});
    // The sum stops at the largest signed 32-bit number instead of passing it. Clearing the levels
    // then makes a second reset find nothing spent, so points cannot be paid back twice.
    progress.talent = progression::Add(progress.talent, spent, std::numeric_limits<std::int32_t>::max());
    progress.science.clear();
    return {{"respResetScience", {DONE}}, {"ntfScienceLoad", {progress.talent}}};
}

SampleEvents SampleProgression::StartAutoMerge(SamplePlayer& player, std::int64_t now) const {
    SampleProgress& progress = player.progress;
    const auto refuse = [&](const std::string& why) {
        return Refused(fmt::format("an automatic merge: {}", why),
                       {"respAutoMerge", {FAILED, progress.autoMergeCount, progress.autoMergeEnd}});
    };
    // The end second itself is free: with an end of 100, a start at 99 is refused and one at 100
    // passes.
    if (now < progress.autoMergeEnd) return refuse("one runs");
    if (progress.autoMergeCount <= 0) return refuse("no free start is left");
    if (m_tables->autoMergeSeconds <= 0) return refuse("the tables give it no length");
    // `before` takes the count as it was, since the event carries both the old and the new one: a
    // first start from 3 reports 3 and 2.
    const std::int64_t before = progress.autoMergeCount--;
    progress.autoMergeEnd = now + m_tables->autoMergeSeconds;
    return {{"onAutoMergeCountChanged", {before, progress.autoMergeCount}},
            {"respAutoMerge", {DONE, progress.autoMergeCount, progress.autoMergeEnd}}};
}

SampleEvents SampleProgression::ChangeHero(SamplePlayer& player, std::int64_t hero) const {
    const auto refuse = [&](const std::string& why) {
        return Refused(fmt::format("hero {} as battle hero: {}", hero, why), {"respChangeHero", {FAILED, hero}});
    };
    const auto unlock = m_tables->heroUnlockLevels.find(hero);
    if (unlock == m_tables->heroUnlockLevels.end()) return refuse("the tables lack it");
    // An unlock level of 0 or less means that no player level unlocks the hero.
    if (unlock->second <= 0 || player.level < unlock->second) return refuse("the player's level has not unlocked it");
    // Any choice in place blocks a new one, the same hero included. A new player's record starts
    // with hero 1, so the field has to be 0 before this request can succeed.
    if (player.progress.hero != 0) return refuse("this world's hero is chosen");
    player.progress.hero = hero;
    return {{"respChangeHero", {DONE, hero}}};
}

SampleEvents SampleProgression::Grant(SamplePlayer& player) {
    // Far more than two relics' levels to the first breakthrough's cap and the next research level ask for.
    constexpr std::int64_t RELIC_COINS = 1'000'000'000'000;
    constexpr std::int64_t DIAMONDS = 10'000;
    constexpr std::int64_t ENCHANT_STONES = 5;
    constexpr std::int64_t ENCHANT_ESSENCE = 10'000;
    constexpr std::int64_t ITEM_EXP = 10'000;
    constexpr std::int64_t DEBRIS = 1'000;
    constexpr std::int64_t UINT32_LIMIT = std::numeric_limits<std::uint32_t>::max();  // The client's type of these.
    SampleProgress& progress = player.progress;
    // `Add` stops at its limit, so repeated grants cannot overflow. Diamonds, stones and debris
    // stop at the client's 32-bit limit, the other three at the 64-bit one.
    progress.relicCoins = progression::Add(progress.relicCoins, RELIC_COINS);
    progress.diamonds = progression::Add(progress.diamonds, DIAMONDS, UINT32_LIMIT);
    progress.enchantStones = progression::Add(progress.enchantStones, ENCHANT_STONES, UINT32_LIMIT);
    progress.enchantEssence = progression::Add(progress.enchantEssence, ENCHANT_ESSENCE);
    progress.itemExp = progression::Add(progress.itemExp, ITEM_EXP);
    progress.debris = progression::Add(progress.debris, DEBRIS, UINT32_LIMIT);
    return {progression::RelicCoinsNews(progress),
            progression::DiamondsNews(progress),
            progression::EnchantStonesNews(progress),
            progression::EnchantEssenceNews(progress),
            progression::ItemExpNews(progress),
            progression::DebrisNews(progress),
            {"respGrantResources", {DONE}}};
}

}  // namespace sample
