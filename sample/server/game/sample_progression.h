#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "server/game/call_values.h"
#include "server/game/sample_players.h"
#include "server/game/sample_tables.h"

namespace OrvixLogic {
class ResourceManager;
}

namespace sample {

/// An event for the client, with its arguments.
struct SampleEvent {
    std::string name;
    CallList arguments;

    bool operator==(const SampleEvent& other) const = default;
};
using SampleEvents = std::vector<SampleEvent>;

/// What the game server answers to the progression requests: the science tree, the relics with their breakthrough,
/// research and enchants, the battle hero and the automatic merge. A request is checked against the player and the
/// sample's tables and charged at the client's own prices, at no discount: then its answer comes after the new balance
/// of each currency that it took or gave. A refused request changes nothing, is logged, and is still answered, so that
/// the client stops waiting: with a non-zero error code where its answer has one, else with the unchanged level or, for
/// the enchants, with relic 0, which names none. Draws and enchant rolls are random. Any thread may call; the player
/// is the caller's to guard.
class SampleProgression {
public:
    static constexpr std::int64_t DONE = 0;
    static constexpr std::int64_t FAILED = 1;  ///< "The request failed." of the error table.

    explicit SampleProgression(std::shared_ptr<const SampleTables> tables);
    ~SampleProgression();

    /// What entering the game sends of the progress, in the client's order: the science points, the science levels,
    /// the relics and their enchants. What the tables lack is left out, with a log line.
    SampleEvents Entry(const SampleProgress& progress) const;

    SampleEvents UpLevelScience(SamplePlayer& player, std::int64_t node) const;
    /// Gives back every point spent in the tree.
    SampleEvents ResetScience(SamplePlayer& player) const;

    /// Draws a relic that the player has never had, at random.
    SampleEvents DrawRelic(SamplePlayer& player);
    /// Takes a dissolved relic back at level 1.
    SampleEvents RepoRelic(SamplePlayer& player, std::int64_t id) const;
    /// `levels` as the client sends them: the steps up to its level cap at most, with the stars met on the way.
    SampleEvents UpLevelRelic(SamplePlayer& player, std::int64_t id, std::int64_t levels) const;
    /// Dissolves an owned relic for a diamond fee, and pays back its draw price.
    SampleEvents ResolveRelic(SamplePlayer& player, std::int64_t id) const;
    SampleEvents BreakThrough(SamplePlayer& player) const;
    SampleEvents UpLevelResearch(SamplePlayer& player) const;
    /// Gives an owned relic a full set of attributes, for one enchant stone.
    SampleEvents UnlockEnchants(SamplePlayer& player, std::int64_t id);
    /// Rolls anew the attributes whose bit is not set in the mask's five lowest bits.
    SampleEvents RefreshEnchants(SamplePlayer& player, std::int64_t id, std::int64_t lockMask);

    /// Opens an automatic-merge window, from `now` (seconds), for one free start.
    SampleEvents StartAutoMerge(SamplePlayer& player, std::int64_t now) const;
    /// Chooses the battle hero of this world, once: a rebirth clears the choice.
    SampleEvents ChangeHero(SamplePlayer& player, std::int64_t hero) const;

    /// The sample's own gift, for a check that plays a whole life in minutes: enough of each currency that the
    /// progression requests spend for every one of them to be tried, the relics raised to the breakthrough's cap
    /// included. Answered with each new balance, then "respGrantResources" (0).
    static SampleEvents Grant(SamplePlayer& player);

private:
    /// The level that no relic may pass at the player's breakthrough level; 0 without a record of it.
    std::int64_t RelicLevelCap(const SampleProgress& progress) const;
    /// The relic currency for `levels` upgrade steps from the relic's level and star, and its new star.
    std::uint64_t UpgradePrice(const SampleRelic& relic, float levelCoef, std::int64_t levels,
                               std::int64_t& star) const;
    float BreakthroughCostCoef(std::int64_t level) const;
    /// None when the tables give no attribute to roll.
    std::optional<SampleEnchant> RollEnchant();

    const std::shared_ptr<const SampleTables> m_tables;
    const Ref<OrvixLogic::ResourceManager> m_prices;  ///< The client's price rules, at no discount.
    std::mutex m_randomMutex;                         ///< Guards `m_random`.
    std::mt19937_64 m_random{std::random_device()()};
};

}  // namespace sample
