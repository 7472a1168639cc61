#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sample {

/// A tower item in a player's bag, with the fields of the client's bag record.
struct SampleItem {
    std::int64_t uid = 0;
    std::int64_t kind = 0;     ///< The item table's row.
    std::int64_t quality = 0;  ///< 0 (normal) to 4.
    std::int64_t level = 1;
    std::int64_t tower = 0;  ///< The tower it is on; 0 for none.
};

/// One enchant attribute of a relic, with the fields of the client's record.
/// A rune stone, in the bag or in one of a tower's five holes.
struct SampleStone {
    std::int64_t uid = 0;
    std::int64_t type = 0;
    std::int64_t quality = 1;  ///< 1 (rare) to 3 (legendary).
    std::int64_t level = 1;    ///< A row of the stone upgrade table.
    std::int64_t damageType = 0;
    std::int64_t tower = 0;  ///< The tower it is in; 0 for the bag.
    std::int64_t index = 0;  ///< The tower's hole, 0 to 4.
};

struct SampleEnchant {
    std::int64_t type = 0;     ///< `enchant_id`: a row of the enchant-value table.
    std::int64_t quality = 0;  ///< 0 (normal) to 4.
    std::int64_t value = 0;    ///< Ten-millionths.
};

/// A relic that the player has drawn, with the fields of the client's record.
struct SampleRelic {
    static constexpr std::int64_t OWNED = 1;
    static constexpr std::int64_t DISSOLVED = 3;

    std::int64_t id = 0;  ///< The relic table's row.
    std::int64_t level = 1;
    std::int64_t star = 0;
    std::int64_t status = OWNED;
    std::vector<SampleEnchant> enchants =
        {};  ///< Empty until they are unlocked, and again once the relic is dissolved.
};

/// What a player has built up for good: the currencies that the server holds, the science tree, the relics with their
/// breakthrough and research levels, the battle hero and the automatic merge. The values here are a new player's.
struct SampleProgress {
    std::int64_t relicCoins = 500;  ///< The relic currency, the role's `halidom`.
    std::int64_t diamonds = 200;
    std::int64_t enchantStones = 2;
    std::int64_t enchantEssence = 3000;
    std::int64_t itemExp = 0;  ///< Item experience, the role's `weapon_essences`.
    std::int64_t debris = 0;   ///< Item debris, the role's `weapon_chips`: what making an item costs.
    std::int64_t talent = 5;   ///< Unspent science points.
    std::map<std::int64_t, std::int64_t> science;  ///< Level by node id; a node at level 0 is left out.
    std::map<std::int64_t, SampleRelic> relics;    ///< By id: the relics owned or dissolved.
    std::int64_t breakthrough = 1;                 ///< The role's `artifact_level`.
    std::int64_t research = 1;                     ///< The relics' research level.
    std::int64_t autoMergeCount = 3;               ///< Free starts of an automatic merge.
    std::int64_t autoMergeEnd = 0;                 ///< When the last one ends, in whole seconds of the server's clock.
    std::int64_t hero = 1;                         ///< The battle hero; 0 for none.
};

/// What the sample's game server keeps of one account: the role record's values that play changes, the bag, the best
/// level of each map played, the progress, and when the player was last heard from. The role's other values are the
/// same for every player and never change.
struct SamplePlayer {
    std::int64_t uid = 0;
    std::int64_t curMap = 1;
    std::int64_t curMapStage = 1;
    std::int64_t curMapStageMax = 0;  ///< The best level completed on the current map.
    std::int64_t maxStage = 0;        ///< The best level completed on any map.
    std::int64_t rebornCount = 0;
    std::int64_t level = 1;
    std::int64_t exp = 0;
    std::int64_t lastSeen = 0;  ///< Whole seconds of the server's clock; 0 for a player never seen.
    std::vector<SampleItem> bag;
    std::vector<SampleStone> stones;
    std::map<std::int64_t, std::int64_t> history;  ///< The best level completed, by map id.
    SampleProgress progress;
};

/// The accounts of the sample's game server, by account name. Each operation is atomic and may come from any thread.
/// Given a file, it reads the accounts from it at the start and writes them all back after every change (write, sync,
/// rename). A file that cannot be read is logged, set aside beside itself and taken as empty; a value out of range is
/// logged and takes a new player's value, and a bad item, rune stone, map, science or relic record is left out. A
/// player kept before progress was gets a new player's.
class SamplePlayers {
public:
    /// The map rows of the sample's tables.
    static constexpr std::array<std::int64_t, 3> MAPS = {1, 2, 3};
    /// The highest map level, and player level, that the server takes: far past what play reaches, and small enough
    /// that the client's sums over levels stay in range.
    static constexpr std::int64_t MAX_LEVEL = 100'000;
    /// The client keeps a player's experience within the level in 32 bits.
    static constexpr std::int64_t MAX_EXP = std::numeric_limits<std::int32_t>::max();
    /// The highest level of the sample's stone upgrade table, and the holes of a tower.
    static constexpr std::int64_t STONE_MAX_LEVEL = 5;
    static constexpr std::int64_t STONE_HOLES = 5;

    static bool IsSampleMap(std::int64_t id);

    /// In memory only when `file` is empty.
    explicit SamplePlayers(std::filesystem::path file = {});

    /// The player as it stood before (a new one for an unknown account), who is from now on seen at `now`.
    SamplePlayer Enter(const std::string& account, std::int64_t now);
    /// Records the level as completed.
    void PassStage(const std::string& account, std::int64_t level, std::int64_t now);
    /// The client's stage report: the level being played, the player's level and experience.
    void SyncStage(const std::string& account, std::int64_t mapLevel, std::int64_t level, std::int64_t exp,
                   std::int64_t now);
    /// Moves the player to level 1 of the map and counts the rebirth. False, with nothing changed, for a map that is
    /// not the sample's or is the current one.
    bool Reborn(const std::string& account, std::int64_t map, std::int64_t now);
    /// Lets `change` change the player, and keeps what it did. It runs under the lock: it must not call back.
    void Change(const std::string& account, std::int64_t now, const std::function<void(SamplePlayer&)>& change);

private:
    /// The account's state, made for a new player.
    SamplePlayer& Player(const std::string& account);
    /// The same, now seen at `now`.
    SamplePlayer& Seen(const std::string& account, std::int64_t now);
    std::int64_t NextUid() const;
    void Read();
    void ReadAccounts(const nlohmann::ordered_json& accounts);
    SamplePlayer ReadPlayer(const std::string& account, const nlohmann::ordered_json& record) const;
    SampleProgress ReadProgress(const std::string& account, const nlohmann::ordered_json& record) const;
    void ReadStones(const std::string& account, const nlohmann::ordered_json& record, SamplePlayer& player) const;
    void GiveUids();
    void Write() const;

    const std::filesystem::path m_file;
    mutable std::mutex m_mutex;  ///< Guards the accounts and the file.
    std::map<std::string, SamplePlayer> m_players;
};

}  // namespace sample
