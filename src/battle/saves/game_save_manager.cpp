/*
 * Translates the battle's state into short texts and numbers in `Preferences`, and back. The typed
 * getters and savers go through the plain key operations, which build the full key from the
 * logged-in player's uid, so they throw `std::logic_error` while there is no role. Only the
 * version functions take a uid from the caller and work without a login. The periodic save depends
 * on two earlier steps: `Awake` finds the map manager that knows the start time, and `LoginEnd`
 * switches the saving on.
 */
#include "battle/saves/game_save_manager.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "battle/saves/map_save_source.h"
#include "battle/saves/save_keys.h"
#include "battle/saves/save_text.h"
#include "config/enums/tower_enums.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "framework/common_method_static.h"
#include "platform/frame/frame_clock.h"
#include "platform/storage/preferences.h"

namespace OrvixLogic {

namespace {

using namespace detail;

constexpr float SAVE_INTERVAL = 15;     ///< Seconds of the frame clock between saves of the map time.
constexpr float SAVE_AFTER_SWITCH = 1;  ///< Seconds after a map switch until the next one.
// The same amount as the text below, which `GetCoin` stores when it returns this value. Change
// both together, or the first read and the next one would differ.
constexpr double DEFAULT_COIN = 50;
constexpr char DEFAULT_COIN_TEXT[] = "50_0";
constexpr char DEFAULT_CYCLE_CHALLENGE_MAP_ID[] = "1;1";
constexpr char PET_LOCATION[] = "Pet";

/// The running map's keys, in the order a rebirth deletes them.
constexpr std::string_view MAP_DATA_KEYS[] = {
    SaveKeys::GAME_TIME,
    SaveKeys::COIN,
    SaveKeys::BUILDER_INFO,
    SaveKeys::LEVEL,
    SaveKeys::STAGE_TOWER,
    SaveKeys::FACTORY_TOWER,
    SaveKeys::LAST_PET_POINT,
    SaveKeys::MONSTER_VALID_EFFECTS,
    SaveKeys::MONSTER_EFFECT_SKIP_COUNT,
    SaveKeys::MONSTER_EFFECT_CHANGE_LEVEL,
};

// Builds the key in the same order as `Key`, but from a uid that the caller supplies.
std::string VersionKey(std::string_view uid) {
    return std::string(uid) + std::string(SaveKeys::VERSION);
}

/// A slot's class and level as saved, or an empty slot for a damaged piece or one that names no tower class.
Vector2Int ReadTowerSlot(std::string_view piece) {
    const std::vector<std::string_view> fields = SplitText(piece, ',');
    if (fields.size() != 2) return {};
    const std::optional<int> towerClass = ReadInt(fields[0]);
    const std::optional<int> level = ReadInt(fields[1]);
    if (!towerClass || !level) return {};
    // Both bounds are exclusive, since `All` and `Count` are no classes of their own. An empty
    // slot is saved as "0,0", and its level 0 fails the last test, so it comes back as (0, 0).
    const bool isTower = *towerClass > static_cast<int>(ETowerType::All) &&
                         *towerClass < static_cast<int>(ETowerType::Count) && *level > 0;
    return isTower ? Vector2Int{*towerClass, *level} : Vector2Int{};
}

void ReadTowerSlots(std::string_view text, std::vector<Vector2Int>& list) {
    // The caller's list is replaced, not extended.
    list.clear();
    // `SaveTowerSlots` ends each slot with a bar, so the text has an empty piece after the last
    // one that is no slot. A damaged piece still adds an entry, which keeps the later slots at
    // their index.
    for (const std::string_view piece : SplitUntilEmpty(text, '|')) {
        list.push_back(ReadTowerSlot(piece));
    }
}

/// A level or an experience, which is never written below 0.
std::optional<int> ReadLevel(std::string_view piece) {
    const std::optional<int> value = ReadInt(piece);
    return value && *value >= 0 ? value : std::nullopt;
}

/// A level and the experience within it.
bool ReadLevelPair(std::string_view text, int& first, int& second) {
    // Assigns the two results only after both fields have parsed, so a false return leaves them as
    // they were.
    const std::vector<std::string_view> fields = SplitText(text, ',');
    if (fields.size() != 2) return false;
    const std::optional<int> level = ReadLevel(fields[0]);
    const std::optional<int> exp = ReadLevel(fields[1]);
    if (!level || !exp) return false;
    first = *level;
    second = *exp;
    return true;
}

int SecondsOfServerClock(DateTime time) {
    // Clamped while still 64 bits wide, because the store keeps an int: 2147483648 is saved as
    // 2147483647 and doesn't wrap to a negative time.
    return static_cast<int>(
        std::clamp<std::int64_t>(CommonMethodStatic::GetTimeStampByUTCTime(time), INT_MIN, INT_MAX));
}

/// Saves a text made on the stack: the battle saves some on every kill.
template <class... Args>
void SaveFormatted(GameSaveManager& saves, std::string_view key, fmt::format_string<Args...> format, Args&&... args) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
    // The size is passed along because the buffer has no terminating zero.
    saves.SetString(key, {text.data(), text.size()});
}

}  // namespace

void GameSaveManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void GameSaveManager::Login_Apply_Phase() {}

// The first periodic save comes a full interval after login: with the clock at 100, it is due once
// the clock has passed 115.
void GameSaveManager::LoginEnd() {
    m_bStartSave = true;
    m_fSaveOverTime = FrameClock::Time() + SAVE_INTERVAL;
}

void GameSaveManager::Logout() {
    // `FixedUpdate` must not save from here on, since building a key needs a logged-in player.
    m_bStartSave = false;
}

void GameSaveManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void GameSaveManager::Awake(GameManager& manager) {
    m_manager = &manager;
    // May stay null. Then the map time isn't saved and the pet point gets height 0, but the other
    // values work as usual.
    m_gameMapManager = manager.FindManager<IMapSaveSource>();
    if (m_gameMapManager) m_gameMapManager->MapChangeFinishEvent().Add({this, &GameSaveManager::OnMapChangeFinish});
}

void GameSaveManager::Start() {}

void GameSaveManager::OnDestroy() {
    // Names the same object and method as in `Awake`, which is how the event finds the entry to
    // drop. It has to happen before the reference is given up in the next step.
    if (m_gameMapManager) m_gameMapManager->MapChangeFinishEvent().Remove({this, &GameSaveManager::OnMapChangeFinish});
    m_gameMapManager = nullptr;
}

void GameSaveManager::FixedUpdate([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {
    if (!m_bStartSave || !(m_fSaveOverTime < FrameClock::Time())) return;
    SaveAll();
    // Counted from now and not from the missed due time, so a long pause leads to one save and not
    // to a burst of them.
    m_fSaveOverTime = FrameClock::Time() + SAVE_INTERVAL;
}

void GameSaveManager::OnMapChangeFinish([[maybe_unused]] EMapChangedType type, [[maybe_unused]] Any data) {
    // Replaces whatever due time was set. If a switch ends at 107 while a save is due at 115, the
    // save moves to 108, and the new map's start is stored early. A save due at 107.5 is put off
    // to 108 as well.
    m_fSaveOverTime = FrameClock::Time() + SAVE_AFTER_SWITCH;
}

bool GameSaveManager::HasKey(std::string_view key) {
    return Preferences::Has(Key(key));
}

void GameSaveManager::DeleteKey(std::string_view key) {
    Preferences::Remove(Key(key));
}

std::string GameSaveManager::GetString(std::string_view key) {
    return Preferences::GetText(Key(key));
}

int GameSaveManager::GetInt(std::string_view key) {
    return Preferences::GetInt(Key(key));
}

float GameSaveManager::GetFloat(std::string_view key) {
    return Preferences::GetFloat(Key(key));
}

void GameSaveManager::SetString(std::string_view key, std::string_view value) {
    Preferences::SetText(Key(key), value);
}

void GameSaveManager::SetInt(std::string_view key, int value) {
    Preferences::SetInt(Key(key), value);
}

void GameSaveManager::SetFloat(std::string_view key, float value) {
    Preferences::SetFloat(Key(key), value);
}

std::string GameSaveManager::Uid() const {
    const Ref<RoleData>& role = GameManager::Instance().m_role;
    // Each keyed read and write passes through here by way of `Key`, so this is where a call made
    // before login fails.
    if (!role) throw std::logic_error("the saves belong to a player, and nobody has logged in");
    return std::to_string(role->uid());
}

int GameSaveManager::GetVersion(std::string_view uid) {
    // The default -1 keeps "never recorded" apart from a stored version, which a default of 0
    // would not make as plain.
    return Preferences::GetInt(VersionKey(uid), -1);
}

void GameSaveManager::SaveVersion(std::string_view uid) {
    Preferences::SetInt(VersionKey(uid), SAVE_VERSION);
}

DateTime GameSaveManager::GetMapTime() {
    // Checked first because `GetInt` gives 0 for a missing key, and 0 would be converted as if it
    // were a real time stamp.
    if (!HasKey(SaveKeys::GAME_TIME)) return CommonMethodStatic::Now();
    return CommonMethodStatic::GetUTCTimeByTimeStamp(GetInt(SaveKeys::GAME_TIME));
}

void GameSaveManager::SaveMapTime() {
    if (m_gameMapManager) SetInt(SaveKeys::GAME_TIME, SecondsOfServerClock(m_gameMapManager->MapStartTime()));
}

void GameSaveManager::SaveAll() {
    SaveMapTime();
}

Value GameSaveManager::GetCoin() {
    // Held in a local because the pieces are views into this text and are read further down.
    const std::string text = GetString(SaveKeys::COIN);
    const std::vector<std::string_view> pieces = SplitText(text, '_');
    if (pieces.size() == 2) {
        const std::optional<double> mantissa = ReadDouble(pieces[0]);
        const std::optional<int> exponent = ReadInt(pieces[1]);
        // The mantissa comes before the underscore and the exponent after it: "123.456_2" gives
        // 123.456 and 2.
        if (mantissa && exponent) return Value(*mantissa, *exponent);
    }
    // A read can therefore write: a damaged text is overwritten here, and the next read finds a
    // well-formed one.
    SetString(SaveKeys::COIN, DEFAULT_COIN_TEXT);
    return Value(DEFAULT_COIN);
}

void GameSaveManager::SaveCoin(Value coin) {
    // Writes up to 15 significant digits without trailing zeros, so 50 becomes "50" and the sum
    // 0.1 + 0.2 becomes "0.3".
    SaveFormatted(*this, SaveKeys::COIN, "{:.15G}_{}", coin.m_innerValue, coin.m_iBaseNum);
}

void GameSaveManager::GetPlayerInfo(int& level, int& exp) {
    GetPair(SaveKeys::PLAYER_INFO, level, exp);
}

void GameSaveManager::SavePlayerInfo(int level, int exp) {
    SaveFormatted(*this, SaveKeys::PLAYER_INFO, "{},{}", level, exp);
}

void GameSaveManager::GetBuilderInfo(int& level, int& exp) {
    GetPair(SaveKeys::BUILDER_INFO, level, exp);
}

void GameSaveManager::SaveBuilderInfo(int level, int exp) {
    SetString(SaveKeys::BUILDER_INFO, std::to_string(level) + "," + std::to_string(exp));
}

void GameSaveManager::GetCurrentLevelInfo(int& level, int& maxLevel, int& seasonMaxLevel) {
    // Zeroed up front, so both early returns below leave all three at 0.
    level = maxLevel = seasonMaxLevel = 0;
    const std::string text = GetString(SaveKeys::LEVEL);
    const std::vector<std::string_view> pieces = SplitText(text, ',');
    // Two fields are enough, and the season's level is then 0: "7,12" gives 7, 12 and 0. A damaged
    // third field costs only itself, so "7,12,x" gives the same, while "x,12,5" gives three zeros.
    if (pieces.size() < 2) return;
    const std::optional<int> current = ReadLevel(pieces[0]);
    const std::optional<int> best = ReadLevel(pieces[1]);
    if (!current || !best) return;
    level = *current;
    maxLevel = *best;
    if (pieces.size() > 2) seasonMaxLevel = ReadLevel(pieces[2]).value_or(0);
}

void GameSaveManager::SaveCurrentLevelInfo(int level, int maxLevel, int seasonMaxLevel) {
    SetString(SaveKeys::LEVEL,
              std::to_string(level) + "," + std::to_string(maxLevel) + "," + std::to_string(seasonMaxLevel));
}

void GameSaveManager::GetLevelRecord(OrderedMap<int, int>& map) {
    map = {};
    const std::string text = GetString(SaveKeys::LEVEL_RECORD);
    // The writer puts an underscore after every entry, and the empty piece behind the last one is
    // dropped by the field count. "1,30_2,15_" yields 1 to 30 and 2 to 15.
    for (const std::string_view piece : SplitText(text, '_')) {
        const std::vector<std::string_view> fields = SplitText(piece, ',');
        if (fields.size() != 2) continue;
        const std::optional<int> mapId = ReadInt(fields[0]);
        const std::optional<int> level = ReadInt(fields[1]);
        // If a map id occurs twice, the later entry wins.
        if (mapId && level) map[*mapId] = *level;
    }
}

void GameSaveManager::SaveLevelRecord(const OrderedMap<int, int>& map) {
    std::string text;
    for (const auto& [mapId, level] : map) {
        text += std::to_string(mapId) + "," + std::to_string(level) + "_";
    }
    SetString(SaveKeys::LEVEL_RECORD, text);
}

std::vector<Vector2Int> GameSaveManager::GetFactoryTower() {
    std::vector<Vector2Int> list;
    // Reads the stored text and parses it in separate steps; the parsing overload is static, so it
    // also serves a text that the caller already holds, with no player needed.
    GetFactoryTower(GetFactoryTower_String(), list);
    return list;
}

std::vector<Vector2Int> GameSaveManager::GetStageTower() {
    std::vector<Vector2Int> list;
    GetStageTower(GetStageTower_String(), list);
    return list;
}

void GameSaveManager::GetFactoryTower(std::string_view text, std::vector<Vector2Int>& list) {
    ReadTowerSlots(text, list);
}

void GameSaveManager::GetStageTower(std::string_view text, std::vector<Vector2Int>& list) {
    ReadTowerSlots(text, list);
}

std::string GameSaveManager::GetFactoryTower_String() {
    return GetString(SaveKeys::FACTORY_TOWER);
}

std::string GameSaveManager::GetStageTower_String() {
    return GetString(SaveKeys::STAGE_TOWER);
}

void GameSaveManager::SaveFactoryTower(const std::map<int, Vector2Int>& map) {
    SaveTowerSlots(SaveKeys::FACTORY_TOWER, map);
}

void GameSaveManager::SaveStageTower(const std::map<int, Vector2Int>& map) {
    SaveTowerSlots(SaveKeys::STAGE_TOWER, map);
}

std::vector<Ref<TowerData>> GameSaveManager::GetBattleTower() {
    return GetTowerList(SaveKeys::BATTLE_TOWER);
}

void GameSaveManager::SaveBattleTower(const std::vector<Ref<TowerData>>& towers) {
    std::vector<int> ids;
    ids.reserve(towers.size());
    for (const Ref<TowerData>& tower : towers) {
        // An empty slot is written as -1 to hold its place: towers 5, none and 7 are saved as 5,
        // -1 and 7, so 7 is still third when read back.
        ids.push_back(tower ? tower->ID : -1);
    }
    SetString(SaveKeys::BATTLE_TOWER, JoinEach(ids, ','));
}

std::vector<Ref<TowerData>> GameSaveManager::GetUnlockTower() {
    return GetTowerList(SaveKeys::UNLOCK_TOWER);
}

void GameSaveManager::SaveUnlockTower(const std::vector<Ref<TowerData>>& towers) {
    std::vector<int> ids;
    for (const Ref<TowerData>& tower : towers) {
        // Unlike the battle slots, an empty entry is left out here, and the ones after it move up.
        if (tower) ids.push_back(tower->ID);
    }
    SetString(SaveKeys::UNLOCK_TOWER, JoinEach(ids, ','));
}

std::vector<int> GameSaveManager::GetUnlockMapList() {
    return GetIntList(SaveKeys::UNLOCK_MAP_LEVEL);
}

void GameSaveManager::SaveUnlockMapList(const std::vector<int>& list) {
    SetString(SaveKeys::UNLOCK_MAP_LEVEL, JoinEach(list, ','));
}

std::vector<int> GameSaveManager::GetDisplayedMonsterEffectList() {
    return GetIntList(SaveKeys::DISPLAYED_MONSTER_EFFECTS);
}

void GameSaveManager::SaveDisplayedMonsterEffectList(const std::vector<int>& list) {
    SetString(SaveKeys::DISPLAYED_MONSTER_EFFECTS, JoinEach(list, ','));
}

std::vector<std::uint32_t> GameSaveManager::GetMonsterManualList() {
    std::vector<std::uint32_t> list;
    const std::string text = GetString(SaveKeys::MONSTER_MANUAL);
    for (const std::string_view piece : SplitUntilEmpty(text, ',')) {
        // Read as unsigned, because these ids may lie above 2147483647, which an int can't hold.
        if (const std::optional<unsigned> id = ReadUnsigned(piece)) list.push_back(*id);
    }
    return list;
}

void GameSaveManager::SaveMonsterManualList(const std::vector<std::uint32_t>& list) {
    SetString(SaveKeys::MONSTER_MANUAL, JoinEach(list, ','));
}

std::vector<int> GameSaveManager::GetMonsterValidEffectList() {
    return GetIntList(SaveKeys::MONSTER_VALID_EFFECTS);
}

void GameSaveManager::SaveMonsterValidEffectList(const std::vector<int>& list) {
    SetString(SaveKeys::MONSTER_VALID_EFFECTS, JoinEach(list, ','));
}

int GameSaveManager::GetMonsterEffectSkipCount() {
    return GetInt(SaveKeys::MONSTER_EFFECT_SKIP_COUNT);
}

void GameSaveManager::SaveMonsterEffectSkipCount(int count) {
    SetInt(SaveKeys::MONSTER_EFFECT_SKIP_COUNT, count);
}

int GameSaveManager::GetMonsterEffectChangeLevel() {
    return GetInt(SaveKeys::MONSTER_EFFECT_CHANGE_LEVEL);
}

void GameSaveManager::SaveMonsterEffectChangeLevel(int level) {
    SetInt(SaveKeys::MONSTER_EFFECT_CHANGE_LEVEL, level);
}

bool GameSaveManager::GetLastPetPoint(Vector3& point) {
    point = Vector3{};
    const std::string text = GetString(SaveKeys::LAST_PET_POINT);
    const std::vector<std::string_view> pieces = SplitText(text, ',');
    // The middle field has to be there but its content is ignored, as the height comes from the
    // map.
    if (pieces.size() < 3) return false;
    const std::optional<float> x = ReadFloat(pieces[0]);
    const std::optional<float> z = ReadFloat(pieces[2]);
    if (!x || !z) return false;
    // The height belongs to the map that is current now, not to the moment of saving. With
    // "1.5,0,-2" stored and the "Pet" point at height 3, the result is (1.5, 3, -2).
    const float y = m_gameMapManager ? m_gameMapManager->GetCustomLocation(PET_LOCATION).y : 0;
    point = Vector3{*x, y, *z};
    return true;
}

void GameSaveManager::SaveLastPetPoint(Vector3 point) {
    // The fixed 0 in the middle keeps the text at the three fields that `GetLastPetPoint` asks
    // for.
    SetString(SaveKeys::LAST_PET_POINT, fmt::format("{:.7G},0,{:.7G}", point.x, point.z));
}

bool GameSaveManager::GetRuneStoneIsUnlock() {
    // Only a stored 1 counts as unlocked; any other number reads as locked.
    if (HasKey(SaveKeys::RUNE_STONE_IS_UNLOCK)) return GetInt(SaveKeys::RUNE_STONE_IS_UNLOCK) == 1;
    SetInt(SaveKeys::RUNE_STONE_IS_UNLOCK, 0);
    return false;
}

void GameSaveManager::SetRuneStoneIsUnlock() {
    SetInt(SaveKeys::RUNE_STONE_IS_UNLOCK, 1);
}

void GameSaveManager::GetCycleChallengeLevelRecord(int& level) {
    level = GetInt(SaveKeys::CYCLE_CHALLENGE_MAX_LEVEL);
}

void GameSaveManager::SaveCycleChallengeLevelRecord(int level) {
    SetInt(SaveKeys::CYCLE_CHALLENGE_MAX_LEVEL, level);
}

void GameSaveManager::GetCycleChallengeMapId(std::string& text) {
    // Decided by the key's presence and not by its text, so a stored empty text is returned as it
    // is. The default isn't written back, unlike the one for coins.
    text = HasKey(SaveKeys::CYCLE_CHALLENGE_MAP_ID) ? GetString(SaveKeys::CYCLE_CHALLENGE_MAP_ID)
                                                    : DEFAULT_CYCLE_CHALLENGE_MAP_ID;
}

void GameSaveManager::SaveCycleChallengeMapId(std::string_view text) {
    SetString(SaveKeys::CYCLE_CHALLENGE_MAP_ID, text);
}

void GameSaveManager::ClearMapData() {
    // Deletes for the logged-in player only. The best levels kept under `LEVEL` go too, while the
    // per-map records under `LEVEL_RECORD` stay. A new value that belongs to the running map must
    // be added to `MAP_DATA_KEYS`, or it survives the rebirth.
    for (const std::string_view key : MAP_DATA_KEYS) {
        DeleteKey(key);
    }
}

std::string GameSaveManager::Key(std::string_view name) const {
    std::string key = Uid();
    // Nothing separates the uid from the name, so a name must not begin with a digit: uid 1 with
    // "2A" would make the same key as uid 12 with "A".
    key += name;
    return key;
}

void GameSaveManager::GetPair(std::string_view name, int& first, int& second) {
    first = second = 0;
    // The temporary text lives until the call returns, which is long enough for the views that
    // `ReadLevelPair` takes into it.
    if (!ReadLevelPair(GetString(name), first, second)) first = second = 0;
}

std::vector<int> GameSaveManager::GetIntList(std::string_view name) {
    std::vector<int> list;
    const std::string text = GetString(name);
    for (const std::string_view piece : SplitUntilEmpty(text, ',')) {
        // A damaged number is dropped and the rest move up: "5,x,7" gives 5 and 7. This suits
        // lists whose positions carry no meaning.
        if (const std::optional<int> value = ReadInt(piece)) list.push_back(*value);
    }
    return list;
}

std::vector<Ref<TowerData>> GameSaveManager::GetTowerList(std::string_view name) {
    std::vector<Ref<TowerData>> towers;
    const std::string text = GetString(name);
    for (const std::string_view piece : SplitUntilEmpty(text, ',')) {
        const std::optional<int> id = ReadInt(piece);
        // A damaged id becomes null instead of being dropped, so "5,x,7" still gives three entries
        // and each tower stays at its slot.
        towers.push_back(id ? IndexerStatic::GetTower(*id) : nullptr);
    }
    return towers;
}

void GameSaveManager::SaveTowerSlots(std::string_view name, const std::map<int, Vector2Int>& map) {
    std::string text;
    // The slot index itself isn't written, only the order. Slots 0 and 2 holding (3, 2) and (1, 4)
    // become "3,2|1,4|" and are read back as slots 0 and 1, so the map must hold every slot, with
    // (0, 0) for an empty one.
    for (const auto& [location, tower] : map) {
        text += std::to_string(tower.x) + "," + std::to_string(tower.y) + "|";
    }
    SetString(name, text);
}

}  // namespace OrvixLogic
