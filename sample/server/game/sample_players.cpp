/*
 * Keeps the players' records in memory by account and mirrors them to a JSON file. The constructor
 * loads the file; the operations then lock m_mutex, find or make the account's player through
 * Player or Seen, change it and write the whole file again. Player, Seen, NextUid and Write take
 * no lock and count on the caller's. Tables of fields pair a JSON key with a member and its range,
 * and serve both reading and writing. Reading is lenient: a bad number falls back to a default, a
 * bad list entry is dropped with a warning, and an unreadable file is set aside.
 */
#include "server/game/sample_players.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/constants/common_config.h"
#include "platform/core/log_sink.h"
#include "platform/storage/files.h"

namespace sample {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t FIRST_UID = 10001;
constexpr std::int64_t INT32_LIMIT = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t INT64_LIMIT = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MAP_ID_LIMIT = 255;  ///< The client takes a map id in one byte.
constexpr std::int64_t TOWER_ID_LIMIT = 255;
constexpr std::int64_t QUALITY_LIMIT = 4;
constexpr std::string_view DAMAGED_SUFFIX = ".damaged";

/// A number of a record as the players file holds it, with the values that the server takes.
template <class Record>
struct Field {
    // The JSON key, used for reading and writing alike. After a rename, values saved under the old
    // key count as missing. Both bounds below are inclusive.
    const char* name;
    std::int64_t Record::*value;
    std::int64_t min;
    std::int64_t max;
};

// A value outside these ranges is still written as it is, since only reading checks them; it is
// then lost at the next start. So a range must cover whatever the server can store in the member.
constexpr Field<SamplePlayer> PLAYER_FIELDS[] = {
    {"uid", &SamplePlayer::uid, 1, INT64_LIMIT},
    {"cur_map", &SamplePlayer::curMap, 1, MAP_ID_LIMIT},
    {"cur_map_stage", &SamplePlayer::curMapStage, 1, SamplePlayers::MAX_LEVEL},
    {"cur_map_stage_max", &SamplePlayer::curMapStageMax, 0, SamplePlayers::MAX_LEVEL},
    {"max_stage", &SamplePlayer::maxStage, 0, SamplePlayers::MAX_LEVEL},
    {"reborn_count", &SamplePlayer::rebornCount, 0, INT32_LIMIT},
    {"level", &SamplePlayer::level, 1, SamplePlayers::MAX_LEVEL},
    {"exp", &SamplePlayer::exp, 0, SamplePlayers::MAX_EXP},
    {"last_seen", &SamplePlayer::lastSeen, 0, INT32_LIMIT},  // The client takes the offline time in 32 bits.
};

constexpr std::int64_t UINT32_LIMIT = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t INT16_LIMIT = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t INT8_LIMIT = std::numeric_limits<std::int8_t>::max();

/// The client takes each in the type of its role getter.
constexpr Field<SampleProgress> PROGRESS_FIELDS[] = {
    {"halidom", &SampleProgress::relicCoins, 0, INT64_LIMIT},
    {"diamond", &SampleProgress::diamonds, 0, UINT32_LIMIT},
    {"enchant_stone", &SampleProgress::enchantStones, 0, UINT32_LIMIT},
    {"enchant_essence", &SampleProgress::enchantEssence, 0, INT64_LIMIT},
    {"weapon_essences", &SampleProgress::itemExp, 0, INT64_LIMIT},
    {"weapon_chips", &SampleProgress::debris, 0, UINT32_LIMIT},
    {"talent", &SampleProgress::talent, 0, INT32_LIMIT},
    {"artifact_level", &SampleProgress::breakthrough, 0, INT32_LIMIT},
    {"research_level", &SampleProgress::research, 0, INT16_LIMIT},
    {"auto_merge_count", &SampleProgress::autoMergeCount, 0, INT32_LIMIT},
    {"auto_merge_end_time", &SampleProgress::autoMergeEnd, 0, INT32_LIMIT},
    {"battle_hero_id", &SampleProgress::hero, 0, INT32_LIMIT},
};

// ReadRelic drops a relic with a bad field here as a whole, unlike the player's own numbers, which
// fall back one by one.
constexpr Field<SampleRelic> RELIC_FIELDS[] = {
    {"id", &SampleRelic::id, 1, INT32_LIMIT},
    {"level", &SampleRelic::level, 0, INT32_LIMIT},
    {"star", &SampleRelic::star, 0, INT32_LIMIT},
    {"status", &SampleRelic::status, SampleRelic::OWNED, SampleRelic::DISSOLVED},
};

constexpr Field<SampleEnchant> ENCHANT_FIELDS[] = {
    {"type", &SampleEnchant::type, 1, INT8_LIMIT},  // The client takes these two in a signed byte.
    {"quality", &SampleEnchant::quality, 0, QUALITY_LIMIT},
    {"value", &SampleEnchant::value, 0, INT32_LIMIT},
};

/// The science levels that the server takes: a node id is sent in a byte.
constexpr std::int64_t SCIENCE_ID_LIMIT = 255;
constexpr std::int64_t SCIENCE_LEVEL_LIMIT = INT32_LIMIT;

constexpr Field<SampleItem> ITEM_FIELDS[] = {
    {"UID", &SampleItem::uid, 1, INT64_LIMIT},           {"ResID", &SampleItem::kind, 1, INT32_LIMIT},
    {"Quality", &SampleItem::quality, 0, QUALITY_LIMIT}, {"Level", &SampleItem::level, 1, SamplePlayers::MAX_LEVEL},
    {"Tower", &SampleItem::tower, 0, TOWER_ID_LIMIT},
};

/// The item kinds that each tower row of the sample's tables needs (its TowerRelativeDataItem row). A new player has
/// them all equipped, so that every tower, and so every attack mode, can be built.
constexpr std::pair<std::int64_t, std::array<std::int64_t, 2>> STARTING_TOWERS[] = {
    {1, {1, 2}}, {2, {1, 2}}, {3, {3, 4}}, {4, {3, 4}}, {5, {5, 6}}, {6, {5, 6}}, {7, {7, 8}},
};

constexpr Field<SampleStone> STONE_FIELDS[] = {
    {"uid", &SampleStone::uid, 1, INT64_LIMIT},
    {"stone_type", &SampleStone::type, 1, 9},  // One digit of a tower's recipe.
    {"quality", &SampleStone::quality, 1, 3},
    {"level", &SampleStone::level, 1, SamplePlayers::STONE_MAX_LEVEL},
    {"damage_type", &SampleStone::damageType, 0, INT32_LIMIT},
    {"tower", &SampleStone::tower, 0, TOWER_ID_LIMIT},
    {"index", &SampleStone::index, 0, SamplePlayers::STONE_HOLES - 1},
};

/// Three evolve stones in the first archer's holes, and two more in the bag.
std::vector<SampleStone> StartingStones() {
    constexpr std::int64_t RARE = 1, EPIC = 2, SHARP = 1, ALL = 4, ARCHER = 1;
    // The values are given by position: uid, type, quality, level, damage type, tower, hole. A
    // tower of 0 means that the stone lies in the bag, and its hole number then says nothing.
    return {{1, 5, RARE, 1, SHARP, ARCHER, 0},
            {2, 5, RARE, 1, SHARP, ARCHER, 1},
            {3, 5, RARE, 1, SHARP, ARCHER, 2},
            {4, 2, EPIC, 2, ALL, 0, 0},
            {5, 6, RARE, 1, SHARP, 0, 0}};
}

std::vector<SampleItem> StartingBag() {
    std::vector<SampleItem> bag;
    for (const auto& [tower, kinds] : STARTING_TOWERS) {
        for (const std::int64_t kind : kinds) {
            // The size before the push gives the uid, so the items get 1 to 14 in table order.
            // Towers that share kinds still get items of their own: kind 1 is uid 1 on tower 1 and
            // uid 3 on tower 2.
            bag.push_back({.uid = static_cast<std::int64_t>(bag.size()) + 1, .kind = kind, .tower = tower});
        }
    }
    return bag;
}

/// A new player owns the first two relics of the sample's relic table at low levels, the first of them enchanted
/// with attributes of the enchant-value table's first four types, and has dissolved none.
std::map<std::int64_t, SampleRelic> StartingRelics() {
    constexpr std::int64_t NORMAL = 0, RARE = 1;
    constexpr std::int64_t TOWER_DAMAGE = 1, SHARP_DAMAGE = 2, MAGIC_DAMAGE = 3, BLAST_DAMAGE = 4;
    SampleRelic first{.id = 1, .level = 3};
    // The list must fit the enchant slots that ReadRelic allows, or the relic would be dropped
    // when the file is read back.
    first.enchants = {{TOWER_DAMAGE, RARE, 250'000},
                      {SHARP_DAMAGE, NORMAL, 150'000},
                      {MAGIC_DAMAGE, NORMAL, 120'000},
                      {BLAST_DAMAGE, NORMAL, 100'000},
                      {TOWER_DAMAGE, NORMAL, 180'000}};
    return {{1, first}, {2, SampleRelic{.id = 2, .level = 2}}};
}

SampleProgress NewProgress() {
    SampleProgress progress;
    progress.relics = StartingRelics();
    return progress;
}

SamplePlayer NewPlayer(std::int64_t uid) {
    SamplePlayer player;
    player.uid = uid;
    player.bag = StartingBag();
    player.stones = StartingStones();
    player.progress = NewProgress();
    return player;
}

/// The integer under `name` when it lies in [min, max].
std::optional<std::int64_t> ReadInteger(const Json& record, const char* name, std::int64_t min, std::int64_t max) {
    // A key that is missing and a value of another type, such as 3.0 or "3", give none just like a
    // number out of range.
    const auto found = record.find(name);
    if (found == record.end() || !found->is_number_integer()) return {};
    // The parser holds large positive numbers as unsigned. One above the signed limit would turn
    // negative in the conversion below, so it is refused before that.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_LIMIT)) return {};
    const auto value = found->get<std::int64_t>();
    return value >= min && value <= max ? std::optional(value) : std::nullopt;
}

/// Reads every field; a field that is missing or out of range keeps the value it had. Gives those fields' names.
template <class Record>
std::vector<const char*> ReadFields(const Json& from, std::span<const Field<Record>> fields, Record& into) {
    // A record that is no object gives the names of all its fields, so callers that demand an
    // empty list refuse it without a check of their own.
    std::vector<const char*> bad;
    for (const Field<Record>& field : fields) {
        const auto value = from.is_object() ? ReadInteger(from, field.name, field.min, field.max) : std::nullopt;
        if (value) {
            into.*field.value = *value;
        } else {
            bad.push_back(field.name);
        }
    }
    return bad;
}

std::string Shown(const Json& record, const char* name) {
    // On a value that is not an object, find gives end, so this also works for a damaged record
    // and shows "nothing".
    const auto found = record.find(name);
    return found == record.end() ? "nothing" : found->dump();
}

/// Reads the fields of a record of the file, and logs those out of range.
template <class Record>
void ReadValues(const std::filesystem::path& file, const std::string& account, const Json& from,
                std::span<const Field<Record>> fields, Record& into) {
    // The value kept is the one `into` held before the call, so the caller must pass a record that
    // already has its defaults.
    for (const char* bad : ReadFields(from, fields, into)) {
        LogSink::Warning(fmt::format("The players file {}: {} has {} = {}, out of range; it takes a new player's value",
                                     file.string(), account, bad, Shown(from, bad)));
    }
}

template <class Record>
Json WriteFields(std::span<const Field<Record>> fields, const Record& from) {
    // An ordered object keeps the keys in the order of the table, so the file's layout stays the
    // same from one write to the next.
    Json record = Json::object();
    for (const Field<Record>& field : fields) {
        record[field.name] = from.*field.value;
    }
    return record;
}

Json ProgressJson(const SampleProgress& progress) {
    Json record = WriteFields<SampleProgress>(PROGRESS_FIELDS, progress);
    Json& science = record["science"] = Json::array();
    for (const auto& [id, level] : progress.science) {
        science.push_back({{"id", id}, {"level", level}});
    }
    // An ordered_json object keeps its entries in a vector, so adding a key can move the others.
    // The science list is therefore filled before this key is added, and its reference must not be
    // used after it.
    Json& relics = record["relics"] = Json::array();
    for (const auto& [id, relic] : progress.relics) {
        Json& entry = relics.emplace_back(WriteFields<SampleRelic>(RELIC_FIELDS, relic));
        Json& enchants = entry["enchants"] = Json::array();
        for (const SampleEnchant& enchant : relic.enchants) {
            enchants.push_back(WriteFields<SampleEnchant>(ENCHANT_FIELDS, enchant));
        }
    }
    return record;
}

Json PlayerJson(const SamplePlayer& player) {
    Json record = WriteFields<SamplePlayer>(PLAYER_FIELDS, player);
    record["progress"] = ProgressJson(player.progress);
    // As in ProgressJson, each list is filled before the next key is added to the record, because
    // that may invalidate the reference to it.
    Json& history = record["history"] = Json::array();
    for (const auto& [map, best] : player.history) {
        history.push_back({{"map", map}, {"best", best}});
    }
    Json& bag = record["bag"] = Json::array();
    for (const SampleItem& item : player.bag) {
        bag.push_back(WriteFields<SampleItem>(ITEM_FIELDS, item));
    }
    Json& stones = record["stones"] = Json::array();
    for (const SampleStone& stone : player.stones) {
        stones.push_back(WriteFields<SampleStone>(STONE_FIELDS, stone));
    }
    return record;
}

/// Whatever is not an array reads as an empty one.
const Json& ListOf(const Json& record, const char* name) {
    // Static because the function returns a reference: the fallback must outlive the call.
    // Otherwise the result points into `record`, which has to live as long as the loop over it.
    static const Json empty = Json::array();
    const auto found = record.find(name);
    return found != record.end() && found->is_array() ? *found : empty;
}

/// A relic with no bad field and at most five good enchants, which it carries only while it is owned.
std::optional<SampleRelic> ReadRelic(const Json& entry) {
    SampleRelic relic;
    if (!ReadFields<SampleRelic>(entry, RELIC_FIELDS, relic).empty()) return std::nullopt;
    // The field table only bounds the status between the two constants, so the exact values are
    // checked here.
    if (relic.status != SampleRelic::OWNED && relic.status != SampleRelic::DISSOLVED) return std::nullopt;
    for (const Json& attribute : ListOf(entry, "enchants")) {
        SampleEnchant enchant;
        // One bad enchant refuses the whole relic rather than leaving it with fewer enchants.
        if (!ReadFields<SampleEnchant>(attribute, ENCHANT_FIELDS, enchant).empty()) return std::nullopt;
        relic.enchants.push_back(enchant);
    }
    const bool enchantsFit = std::cmp_less_equal(relic.enchants.size(), CommonConfig::Relictor::s_enchantMaxSlot) &&
                             (relic.enchants.empty() || relic.status == SampleRelic::OWNED);
    return enchantsFit ? std::optional(relic) : std::nullopt;
}

// Only raises the records, never lowers them: with a best of 7 on the current map, completing
// level 5 leaves 7, and completing 8 makes it 8. The three differ in scope: curMapStageMax starts
// again at each rebirth, maxStage spans all maps, and history holds one best per map.
void Complete(SamplePlayer& player, std::int64_t level) {
    player.curMapStageMax = std::max(player.curMapStageMax, level);
    player.maxStage = std::max(player.maxStage, level);
    std::int64_t& best = player.history[player.curMap];
    best = std::max(best, level);
}

}  // namespace

bool SamplePlayers::IsSampleMap(std::int64_t id) {
    return std::ranges::find(MAPS, id) != MAPS.end();
}

SamplePlayers::SamplePlayers(std::filesystem::path file) : m_file(std::move(file)) {
    Read();
}

SamplePlayer SamplePlayers::Enter(const std::string& account, std::int64_t now) {
    const std::scoped_lock lock(m_mutex);
    SamplePlayer& player = Player(account);
    // The copy is taken before the time is updated, so the caller still sees when the player was
    // last seen. For a new account it is the fresh player.
    const SamplePlayer before = player;
    player.lastSeen = now;
    Write();
    return before;
}

// Records the level as completed on the player's current map but leaves curMapStage alone;
// SyncStage is what moves that.
void SamplePlayers::PassStage(const std::string& account, std::int64_t level, std::int64_t now) {
    const std::scoped_lock lock(m_mutex);
    Complete(Seen(account, now), level);
    Write();
}

void SamplePlayers::SyncStage(const std::string& account, std::int64_t mapLevel, std::int64_t level, std::int64_t exp,
                              std::int64_t now) {
    const std::scoped_lock lock(m_mutex);
    SamplePlayer& player = Seen(account, now);
    // The level on the map and the player's own level are separate values: `mapLevel` goes here,
    // `level` and `exp` are stored as given further down. On map level 1 there is no earlier level
    // to complete.
    player.curMapStage = mapLevel;
    // A player on a level has completed the one before it.
    if (mapLevel > 1) Complete(player, mapLevel - 1);
    player.level = level;
    player.exp = exp;
    Write();
}

bool SamplePlayers::Reborn(const std::string& account, std::int64_t map, std::int64_t now) {
    const std::scoped_lock lock(m_mutex);
    SamplePlayer& player = Seen(account, now);
    // The player's own map is refused too, so a rebirth always changes the map. A refusal skips
    // the write, though Seen has already updated lastSeen in memory.
    if (!IsSampleMap(map) || map == player.curMap) return false;
    ++player.rebornCount;
    player.curMap = map;
    player.curMapStage = 1;
    // Only the progress on the map starts again. maxStage and the history keep their values, so
    // the best level of the map left behind is still known on a return.
    player.curMapStageMax = 0;
    player.progress.hero = 0;  // The client asks for the hero of the new world.
    Write();
    return true;
}

void SamplePlayers::Change(const std::string& account, std::int64_t now,
                           const std::function<void(SamplePlayer&)>& change) {
    const std::scoped_lock lock(m_mutex);
    // The change runs under the lock and gets the stored record itself, not a copy. It should be
    // short and must not keep the reference. If it throws, the write is skipped, but what it had
    // changed by then stays in memory.
    change(Seen(account, now));
    Write();
}

SamplePlayer& SamplePlayers::Player(const std::string& account) {
    auto [entry, isNew] = m_players.try_emplace(account);
    // The uid is worked out only for a new account, since it takes a scan over all players.
    if (isNew) entry->second = NewPlayer(NextUid());
    return entry->second;
}

SamplePlayer& SamplePlayers::Seen(const std::string& account, std::int64_t now) {
    SamplePlayer& player = Player(account);
    player.lastSeen = now;
    return player;
}

// One more than the highest uid in use, and at least FIRST_UID: without players it gives 10001,
// with 10001 and 10004 it gives 10005. The gap between them is not filled.
std::int64_t SamplePlayers::NextUid() const {
    std::int64_t last = FIRST_UID - 1;
    for (const auto& [account, player] : m_players) {
        last = std::max(last, player.uid);
    }
    return last + 1;
}

void SamplePlayers::Read() {
    // With an empty path the players live in memory only; Write checks for the same. A file that
    // does not exist yet is a normal first start, not damage.
    if (m_file.empty() || !FileExists(m_file)) return;
    try {
        const Json accounts = Json::parse(ReadTextFile(m_file));
        // Valid JSON of another shape, such as a list, is thrown into the handler below, so it is
        // treated like a file that does not parse.
        if (!accounts.is_object()) throw std::invalid_argument("it holds no record of accounts");
        ReadAccounts(accounts);
    } catch (const std::exception& error) {
        // The error may come after some accounts were read; dropping them avoids a start with only
        // part of the players.
        m_players.clear();
        const std::filesystem::path aside = m_file.string() + std::string(DAMAGED_SUFFIX);
        try {
            // The next write replaces the players file, so the copy has to be made now. If it
            // fails, that is only logged and the server starts all the same.
            CopyFileOver(m_file, aside);
        } catch (const std::exception& copyError) {
            LogSink::Exception(copyError);
        }
        LogSink::Error(
            fmt::format("The players file {} is damaged ({}): the server starts without players, and keeps "
                        "the file as {}",
                        m_file.string(), error.what(), aside.string()));
    }
}

void SamplePlayers::ReadAccounts(const Json& accounts) {
    for (const auto& [account, record] : accounts.items()) {
        m_players[account] = ReadPlayer(account, record);
    }
    // Has to come after the loop: which uids are free or doubled is known only when all accounts
    // are in the map.
    GiveUids();
}

SamplePlayer SamplePlayers::ReadPlayer(const std::string& account, const Json& record) const {
    // The 0 stays when the record's own uid is missing or out of range, and GiveUids takes it as
    // the mark of a player without one.
    SamplePlayer fresh = NewPlayer(0);  // A uid is given once all are read.
    if (!record.is_object()) {
        LogSink::Warning(
            fmt::format("The players file {} holds no record for {}: a new player", m_file.string(), account));
        return fresh;
    }
    SamplePlayer player = fresh;
    // The file's items replace the starting ones instead of joining them, where their uids would
    // clash.
    player.bag.clear();
    ReadValues<SamplePlayer>(m_file, account, record, PLAYER_FIELDS, player);
    if (!IsSampleMap(player.curMap)) {
        LogSink::Warning(fmt::format("The players file {}: {} is on map {}, which the sample lacks; it goes to map {}",
                                     m_file.string(), account, player.curMap, fresh.curMap));
        player.curMap = fresh.curMap;
    }
    std::set<std::int64_t> uids;
    for (const Json& entry : ListOf(record, "bag")) {
        SampleItem item;
        // The fields are checked first, so an item with a bad field does not claim its uid. Of two
        // good items with the same uid, the first stays.
        if (!ReadFields<SampleItem>(entry, ITEM_FIELDS, item).empty() || !uids.insert(item.uid).second) {
            LogSink::Warning(
                fmt::format("The players file {}: {} has a bad item {}", m_file.string(), account, entry.dump()));
        } else {
            player.bag.push_back(item);
        }
    }
    for (const Json& entry : ListOf(record, "history")) {
        const auto map = entry.is_object() ? ReadInteger(entry, "map", 1, MAP_ID_LIMIT) : std::nullopt;
        const auto best = entry.is_object() ? ReadInteger(entry, "best", 0, MAX_LEVEL) : std::nullopt;
        if (map && best) {
            // Of two good records for the same map, the later one counts.
            player.history[*map] = *best;
        } else {
            LogSink::Warning(
                fmt::format("The players file {}: {} has a bad map record {}", m_file.string(), account, entry.dump()));
        }
    }
    // The items on the battle towers are never dissolved: a player left without any lost them to damage.
    if (player.bag.empty()) player.bag = StartingBag();
    ReadStones(account, record, player);
    const auto progress = record.find("progress");
    // A record without progress gets the starting relics. One that has it takes its relics from
    // the file alone, so a player whose relic list is empty stays without relics.
    player.progress = progress == record.end() ? fresh.progress : ReadProgress(account, *progress);
    return player;
}

/// A stone whose uid or hole another stone has is left out; a player kept before stones were gets a new player's.
void SamplePlayers::ReadStones(const std::string& account, const Json& record, SamplePlayer& player) const {
    if (!record.contains("stones")) return;  // The new player's, which `player` holds already.
    player.stones.clear();
    std::set<std::int64_t> uids;
    std::set<std::pair<std::int64_t, std::int64_t>> holes;
    for (const Json& entry : ListOf(record, "stones")) {
        SampleStone stone;
        // Only socketed stones compete for a hole. Two stones at tower 1, index 2 clash and the
        // second is dropped, while two at tower 0, index 0 both stay, as they lie in the bag.
        if (!ReadFields<SampleStone>(entry, STONE_FIELDS, stone).empty() || !uids.insert(stone.uid).second ||
            (stone.tower != 0 && !holes.emplace(stone.tower, stone.index).second)) {
            LogSink::Warning(
                fmt::format("The players file {}: {} has a bad rune stone {}", m_file.string(), account, entry.dump()));
        } else {
            player.stones.push_back(stone);
        }
    }
}

SampleProgress SamplePlayers::ReadProgress(const std::string& account, const Json& record) const {
    SampleProgress progress;
    ReadValues<SampleProgress>(m_file, account, record, PROGRESS_FIELDS, progress);
    for (const Json& entry : ListOf(record, "science")) {
        const auto id = entry.is_object() ? ReadInteger(entry, "id", 1, SCIENCE_ID_LIMIT) : std::nullopt;
        const auto level = entry.is_object() ? ReadInteger(entry, "level", 1, SCIENCE_LEVEL_LIMIT) : std::nullopt;
        // A repeated id makes emplace fail, so the first level read for it stays and the repeat is
        // logged as bad.
        if (id && level && progress.science.emplace(*id, *level).second) continue;
        LogSink::Warning(
            fmt::format("The players file {}: {} has a bad science record {}", m_file.string(), account, entry.dump()));
    }
    for (const Json& entry : ListOf(record, "relics")) {
        if (const std::optional<SampleRelic> relic = ReadRelic(entry);
            relic && progress.relics.emplace(relic->id, *relic).second) {
            continue;
        }
        LogSink::Warning(
            fmt::format("The players file {}: {} has a bad relic record {}", m_file.string(), account, entry.dump()));
    }
    return progress;
}

/// The uid prefixes the client's saved keys, so two accounts may not share one.
void SamplePlayers::GiveUids() {
    // Works in two passes, so that a new uid cannot collide with one read from the file. With
    // 10001, 10001 and 0 in map order, the first account keeps its uid and the other two get 10002
    // and 10003. The pointers stay valid because no account is added or removed meanwhile.
    std::set<std::int64_t> taken;
    std::vector<SamplePlayer*> without;
    for (auto& [account, player] : m_players) {
        if (player.uid != 0 && taken.insert(player.uid).second) continue;
        if (player.uid != 0) {
            LogSink::Warning(fmt::format("The players file {}: {} has the uid of another account; it gets a new one",
                                         m_file.string(), account));
        }
        player.uid = 0;
        without.push_back(&player);
    }
    for (SamplePlayer* player : without) {
        // Each uid is stored before the next is asked for, and NextUid counts it in, so the new
        // ones differ.
        player->uid = NextUid();
    }
}

void SamplePlayers::Write() const {
    if (m_file.empty()) return;
    // Starts as an object because a default value would be written as null when there are no
    // players, and Read takes null for damage.
    Json accounts = Json::object();
    for (const auto& [account, player] : m_players) {
        accounts[account] = PlayerJson(player);
    }
    // A failed write does not reach the caller, whose change stands in memory. As each write holds
    // all players, the next one that succeeds also saves what this one missed.
    try {
        // An account's name may be any bytes: one that is not UTF-8 is kept under a name that is.
        // An account's name may be any bytes: one that is not UTF-8 is kept under a name that is.
        ReplaceFile(m_file, accounts.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    } catch (const std::exception& error) {
        LogSink::Warning(
            fmt::format("The players file is not written, the server keeps the players in memory: {}", error.what()));
    }
}

}  // namespace sample
