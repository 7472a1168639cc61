/*
 * Holds the player's relics as the server reports them and works out the bonuses that battle code
 * reads. A relic moves between the lists of those still to be drawn, owned and dissolved. The Try
 * methods check local state, send a request and show the wait mask; the change itself is made when
 * the answer arrives, followed by the refreshes that it calls for. The refreshes store their
 * results, and the getters hand those out, or neutral figures during a world boss or cycle
 * challenge. `Awake` has to come first, because login and the server events look up the relics and
 * level records built there.
 */
#include "progression/relics/relictor_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/stage/phase_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "config/rows/relic_rows.h"
#include "config/tables/config_finder.h"
#include "effects/bonuses/unit_additive.h"
#include "framework/logging/odebug.h"
#include "platform/core/log_sink.h"
#include "platform/core/numbers.h"
#include "platform/core/process_state.h"
#include "presentation/audio/audio_player.h"
#include "presentation/ui_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/relics/effectors/relictor_effector_tower.h"
#include "progression/relics/relictor_enchant_factory.h"
#include "runestones/rune_stone_manager.h"
#include "server_client/event.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

using Relictor = CommonConfig::Relictor;

// The same mask serves all relic requests, so every answer has to hide it, failures included, or
// the player would be left waiting.
constexpr UIManager::NetworkOpStatic RELICTOR_MASK = UIManager::NetworkOpStatic::Relictor;
constexpr std::uint32_t TIP_REPO_NOT_ENOUGH_RELIC = 104001;
constexpr std::uint32_t TIP_BREAKTHROUGH = 104065;
constexpr std::uint32_t TIP_EXPLODE_NOT_ENOUGH_DIAMOND = 105001;
constexpr int UPGRADE_SOUND = 1003;
// Table coefficients are whole numbers of ten-thousandths: 12500 means 1.25.
constexpr float TEN_THOUSANDTHS = 10000.0f;
/// The upper bound of the last breakthrough price range: every level above the table's last cap.
constexpr int LAST_COST_RANGE_BOUND = 99999999;
/// A relic's star may rise once for each of these levels.
constexpr int LEVELS_PER_STAR = 10;
/// Below this the star damage income counts as none.
constexpr float STAR_INCOME_EPSILON = 0.0001f;

// Status in the server's relic record that puts the relic into the owned list at the load.
constexpr std::uint8_t STATUS_OWNED = 1;
// Status that puts the relic into the list from which `TryRepoRelictor` can buy it back.
constexpr std::uint8_t STATUS_DISSOLVED = 3;

/// The process's cache is emptied by every change of the upgrade discount, and between tests.
[[maybe_unused]] const bool cacheHooked =
    (ResourceManager::s_clearRelictorUpgradeCostCache = &RelictorManager::ClearUpgradeCostCache, true);
// The cache is static and outlives any one manager, so prices from an earlier game would otherwise
// carry over.
const ResetHook resetCostCache(ResetStage::Game, &RelictorManager::ClearUpgradeCostCache);

int RelicId(const RelictorData& relic) {
    return static_cast<int>(relic.m_rawRelic->id);
}

bool Holds(const std::vector<Ref<RelictorData>>& list, const RelictorData& relic) {
    // Compares addresses, not ids: a second object with the same id would not be found.
    return std::any_of(list.begin(), list.end(),
                       [&relic](const Ref<RelictorData>& held) { return held.get() == &relic; });
}

void Erase(std::vector<Ref<RelictorData>>& list, const Ref<RelictorData>& relic) {
    // Takes out one entry at most and does nothing when the relic is not in the list.
    const auto entry = std::find(list.begin(), list.end(), relic);
    if (entry != list.end()) list.erase(entry);
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    // The test subtracts instead of adding, as `a + b` would already have wrapped. With `a` 2
    // below the maximum and `b` at 5, 5 > 2 holds and the maximum is returned.
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

/// The unsigned 64-bit number of a table's text cell; 0, with a log line naming the cell, for one that is none.
std::uint64_t ParseCount(const std::string& text, std::uint32_t row, std::string_view column) {
    std::uint64_t number = 0;
    // `from_chars` accepts no leading space or sign for an unsigned number, and the end test
    // refuses trailing text, so "12x" gives 0 rather than 12. An empty cell fails as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        ODebug::LogError(fmt::format("RelictorResearchDataItem {}: {} \"{}\" is no count", row, column, text));
        return 0;
    }
    return number;
}

/// The numbers of a "," list; empty pieces are dropped, and a piece that is no number with a log line.
std::vector<int> ParseList(std::string_view text, std::uint32_t row, std::string_view column) {
    std::vector<int> numbers;
    // Takes one piece per pass: "3,,x,5" yields 3 and 5, skips the empty piece silently and logs
    // the "x".
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        // The rest is set before the piece is examined, so both `continue` paths below still move
        // forward. After the last piece the rest is empty and the loop ends.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (piece.empty()) continue;
        int number = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        if (error != std::errc() || end != piece.data() + piece.size()) {
            ODebug::LogError(
                fmt::format("RelictorResearchDataItem {}: {} holds \"{}\", no number", row, column, piece));
            continue;
        }
        numbers.push_back(number);
    }
    return numbers;
}

/// The rows of a table in ascending id order.
template <class Row>
std::vector<Ref<Row>> RowsByAscendingId() {
    std::vector<Ref<Row>> rows;
    for (const auto& [id, row] : OrvixStatic::ConfigFinder<Row>::GetAll()) {
        if (row) rows.push_back(row);
    }
    // The order matters to the callers: `MakeBreakthroughLevels` takes the lower bound of each
    // price range from the row before it.
    std::sort(rows.begin(), rows.end(), [](const Ref<Row>& a, const Ref<Row>& b) { return a->id < b->id; });
    return rows;
}

/// Ends the wait that a request began. True, with a log line and with the error code shown where `showCode` says so,
/// when the answer reports a failure.
bool Failed(std::uint32_t errorCode, std::string_view logText, bool showCode) {
    // Comes before the error test, so that a failed request releases the player too.
    UIManager::HideMask(RELICTOR_MASK);
    if (errorCode == 0) return false;
    if (showCode) UIManager::ShowErrorCode(errorCode);
    // The text arrives as an argument, so fmt cannot check it at compile time; it must be a format
    // string with room for one number.
    ODebug::Log(fmt::format(fmt::runtime(logText), errorCode));
    return true;
}

/// The bonus record that a relic's effect writes for the towers, and the class that it is for: `All` for every one.
struct TowerFeed {
    // Borrowed from the effector and not kept alive by this struct, so it is meant for immediate
    // use.
    const TowerAdditive* additive = nullptr;
    ETowerType towerType = ETowerType::All;
};

/// None for an effect that writes no tower record.
TowerFeed TowerFeedOf(const RelictorData& relic) {
    // The cast doubles as the question whether the effect is one for towers. A relic with no
    // effector, or one of another class, gives an empty feed.
    const auto* effector = As<RelictorEffector_Tower>(relic.RelictorEffector().get());
    if (!effector) return {};
    return {effector->Additive().get(), effector->TowerType()};
}

/// The bonus record that a relic's effect writes for the battle pet; null for an effect that writes none.
const TowerAdditive* PetFeedOf(const RelictorData& relic) {
    // The pet counterpart of `TowerFeedOf`; there is no class to choose, as all pet effects feed a
    // single record.
    const auto* effector = As<RelictorEffector_Pet>(relic.RelictorEffector().get());
    return effector ? effector->Additive().get() : nullptr;
}

/// The set bonus of enchants of the quality; 0, with a log line, when the quality has no record.
float EnchantSetDamage(int quality) {
    // Both a missing key and a null record lead to 0, which makes the caller's factor 1 + 0 and
    // leaves the damage unchanged.
    const Ref<CommonDicConfig::UQualityDataCache>* cache =
        FindValue(CommonDicConfig::Instance().m_qualityDataCacheMap, quality);
    if (!cache || !*cache) {
        ODebug::LogError(fmt::format("No item quality {} gives the enchant set its bonus", quality));
        return 0;
    }
    return (*cache)->m_enchantSetDamage;
}

}  // namespace

RelictorManager::RelictorManager() : m_multiAdditive(Make<MultiValue<ERelictorDamageAmplifySource, TowerAdditive>>()) {}

RelictorManager::~RelictorManager() = default;

// Lifetime.

void RelictorManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_phaseManager = manager.FindManager<IPhaseManager>();
    // Fetched before `RegisterListeners`, which registers for builder changes through this
    // pointer.
    m_resourceManager = manager.Get<ResourceManager>();
    for (const std::string_view event : SERVER_EVENTS)
        Drovik::Event::registerOut(event, this, event);
    RegisterListeners(manager);
    // Creates the records once. Later refreshes empty and refill these same objects instead of
    // replacing them.
    for (Ref<TowerAdditive>& record : m_towerAdditiveCacheMap)
        record = Make<TowerAdditive>();
    m_petAdditiveCache = Make<TowerAdditive>();
    // This and the two calls after it append to lists, so they count on running once for each
    // instance.
    MakeRelics();
    MakeBreakthroughLevels();
    MakeResearchLevels();
}

void RelictorManager::Login_Sycn_Phase(RoleData& role) {
    // Both levels are taken over only when the tables have a record for them. Otherwise the former
    // level stays, so that later lookups still find a record.
    const int breakthroughLevel = role.artifact_level();
    if (KnownBreakthroughLevel(breakthroughLevel, "artifact_level")) m_breakthroughLevel = breakthroughLevel;
    const std::int16_t researchLevel = role.research_level();
    if (KnownResearchLevel(researchLevel, "research_level")) m_researchLevel = researchLevel;
}

void RelictorManager::Login_Apply_Phase() {}

void RelictorManager::LoginEnd() {}

void RelictorManager::Logout() {}

void RelictorManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void RelictorManager::Start() {}

void RelictorManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    // Must come before `m_resourceManager` is set to null below, since the builder callback is
    // removed through it.
    DeregisterListeners();
    // The relics stay attached: the static events that they joined are emptied by their owners at the logout.
    m_validRelictorList.clear();
    m_relictorList.clear();
    m_relictorRepoList.clear();
    m_damageAmplifyList.clear();
    m_allRelictorMap.clear();
    // The getters test for these nulls and fall back to the default record, so a late read still
    // gets an answer.
    m_towerAdditiveCacheMap.fill(nullptr);
    m_petAdditiveCache = nullptr;
    m_phaseManager = nullptr;
    m_resourceManager = nullptr;
}

void RelictorManager::RegisterListeners(GameManager& manager) {
    m_mapEvents = manager.FindManager<IMapEvents>();
    // The pair of object and method given here has to match the one in `DeregisterListeners`, or
    // the handler would stay registered.
    if (m_mapEvents) m_mapEvents->MapChangingEvent().Add({this, &RelictorManager::OnMapChanging});
    m_inventoryManager = manager.Get<InventoryManager>();
    if (m_inventoryManager) m_inventoryManager->Regist(this);
    m_petManager = manager.Get<PetManager>();
    if (m_petManager) m_petManager->Regist(this);
    m_runeStoneManager = manager.Get<RuneStoneManager>();
    if (m_runeStoneManager) m_runeStoneManager->Regist(this);
    if (m_resourceManager) m_resourceManager->Regist<IBuilderChangedCallback>(this);
}

void RelictorManager::DeregisterListeners() {
    // `exchange` clears the member before the removal runs, so a repeated call finds null and
    // skips it.
    if (const Ref<IMapEvents> mapEvents = std::exchange(m_mapEvents, nullptr)) {
        mapEvents->MapChangingEvent().Remove({this, &RelictorManager::OnMapChanging});
    }
    if (InventoryManager* inventory = std::exchange(m_inventoryManager, nullptr)) inventory->Deregist(this);
    if (PetManager* pets = std::exchange(m_petManager, nullptr)) pets->Deregist(this);
    if (RuneStoneManager* runeStones = std::exchange(m_runeStoneManager, nullptr)) runeStones->Deregist(this);
    if (m_resourceManager) m_resourceManager->Deregist<IBuilderChangedCallback>(this);
}

void RelictorManager::MakeRelics() {
    const int count = IndexerStatic::GetRawRelicCount();
    // One entry more than there are relics, so that an id can be used as the index directly; entry
    // 0 stays null.
    m_allRelictorMap.assign(static_cast<std::size_t>(count) + 1, nullptr);
    for (int id = 1; id <= count; ++id) {
        const Ref<RelictorDataItem> row = IndexerStatic::GetRawRelictor(static_cast<std::uint32_t>(id));
        if (!row) {
            ODebug::LogError(
                fmt::format("The relic table has {} rows but none of id {}: relic ids run from 1 without "
                            "a gap, and this one is left out",
                            count, id));
            continue;
        }
        // Every relic starts at level 0 with no stars and inactive, as one still to be drawn. The
        // load later moves those that the player has had.
        const auto relic = Make<RelictorData>(row, 0, 0, false);
        m_validRelictorList.push_back(relic);
        // The list and the map share the same object, which is why the lists can be searched by
        // address.
        m_allRelictorMap[static_cast<std::size_t>(id)] = relic;
    }
}

void RelictorManager::MakeBreakthroughLevels() {
    const std::vector<Ref<RelictorLevelDataItem>> rows = RowsByAscendingId<RelictorLevelDataItem>();
    for (const Ref<RelictorLevelDataItem>& row : rows) {
        const auto record = Make<UBreakthroughLevelData>();
        record->m_id = static_cast<int>(row->id);
        record->m_count = row->relic_count;
        record->m_level = row->relic_level;
        record->m_additive = row->additive;
        m_breakthroughLevelDataMap.insert_or_assign(record->m_id, record);
    }
    // Stands for having made no breakthrough yet. It replaces any row with id 0 and is what
    // `GetCurrentBreakthroughLevelData` falls back to.
    m_breakthroughLevelDataMap.insert_or_assign(0, Make<UBreakthroughLevelData>());
    // Filled only after level 0 was added, so the list's positions agree with the level numbers as
    // long as the ids run from 1 without a gap.
    for (const auto& [level, record] : m_breakthroughLevelDataMap)
        m_breakthroughLevelDataList.push_back(record);
    // Each range runs from the cap of the row before to the row's own cap. Caps of 100, 200 and
    // 300 give 0 to 100, 100 to 200, and 200 up to the bound, so the last row's own cap sets no
    // limit.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int lower = index == 0 ? 0 : rows[index - 1]->relic_level;
        const int upper = index + 1 == rows.size() ? LAST_COST_RANGE_BOUND : rows[index]->relic_level;
        m_breakthroughLevelCostCoefMap.push_back(
            {{lower, upper}, static_cast<float>(rows[index]->upgrade_cost_coef) / TEN_THOUSANDTHS});
    }
}

void RelictorManager::MakeResearchLevels() {
    for (const Ref<RelictorResearchDataItem>& row : RowsByAscendingId<RelictorResearchDataItem>()) {
        const auto record = Make<UResearchLevelData>();
        record->level = static_cast<int>(row->id);
        record->needStage = row->condition_stage;
        record->needBreakthroughLevel = row->condition_level;
        record->upgradeRelicCost = ParseCount(row->relic_cost, row->id, "relic_cost");
        record->upgradeDiamondCost = row->diamond_cost;
        record->unlockCount = row->unlock_count;
        record->outputPerMin = row->ouput_per_min;
        record->rewards = ParseList(row->reward_arr, row->id, "reward_arr");
        // A negative cell is raised to 0 first; cast to an unsigned type as it stands, it would
        // become an enormous reward.
        record->essenceReward = static_cast<std::uint64_t>(std::max(row->reward_essence, 0));
        record->maxOutput = ParseCount(row->max_output, row->id, "max_output");
        m_researchLevelDataMap.insert_or_assign(record->level, record);
        // Only levels that give something enter the reward list, in ascending order because the
        // rows are sorted.
        if (!record->rewards.empty() || record->essenceReward != 0) m_researchLevelRewardDataList.push_back(record);
    }
    // Research level 0 needs a record as well, since `CanUnlockEnchant` looks up the current level
    // and treats a missing one as having no slot.
    m_researchLevelDataMap.insert_or_assign(0, Make<UResearchLevelData>());
}

// The relics and levels.

Ref<RelictorData> RelictorManager::GetRelictor(int id) const {
    // The sign is tested first, because a negative id cast to `size_t` would turn into a huge
    // index. Ids of 0, ids past the end and ids without a row all give null.
    if (id <= 0 || static_cast<std::size_t>(id) >= m_allRelictorMap.size()) return nullptr;
    return m_allRelictorMap[static_cast<std::size_t>(id)];
}

bool RelictorManager::IsOwned(const RelictorData& relic) const {
    return Holds(m_relictorList, relic);
}

bool RelictorManager::InChallenge() const {
    const Ref<RoleData>& role = m_manager ? m_manager->m_role : nullptr;
    // Reads the role's flags each time, so the answer changes as soon as they do; the order
    // between the flags and the map events matters in `OnMapChanging`.
    return role && (role->in_world_boss() || role->in_cycle_challenge());
}

Ref<RelictorManager::UBreakthroughLevelData> RelictorManager::GetCurrentBreakthroughLevelData() const {
    // Never gives null: the record of the current level, else that of level 0, else an empty one.
    // Callers in this class rely on that and dereference the result directly.
    if (const Ref<UBreakthroughLevelData>* record = FindValue(m_breakthroughLevelDataMap, m_breakthroughLevel)) {
        return *record;
    }
    const Ref<UBreakthroughLevelData>* none = FindValue(m_breakthroughLevelDataMap, 0);
    return none ? *none : Make<UBreakthroughLevelData>();
}

bool RelictorManager::IsBreakthroughMaxLevel() const {
    // The highest level is the one with no record right after it, so a gap in the ids would count
    // as the end.
    return !m_breakthroughLevelDataMap.contains(m_breakthroughLevel + 1);
}

bool RelictorManager::IsResearchMaxLevel() const {
    return !m_researchLevelDataMap.contains(m_researchLevel + 1);
}

Ref<RelictorManager::UResearchLevelData> RelictorManager::GetResearchLevelData(int level) const {
    // Null for a level without a record, which `CanUpgradeResearch` reads as the highest level
    // being reached.
    const Ref<UResearchLevelData>* record = FindValue(m_researchLevelDataMap, level);
    return record ? *record : nullptr;
}

bool RelictorManager::KnownBreakthroughLevel(int level, std::string_view source) const {
    // Guards each place that takes the level from outside; `source` only tells the log which
    // message or field it came from.
    if (m_breakthroughLevelDataMap.contains(level)) return true;
    ODebug::LogError(
        fmt::format("{}: breakthrough level {} has no record; the level stays {}", source, level, m_breakthroughLevel));
    return false;
}

bool RelictorManager::KnownResearchLevel(int level, std::string_view source) const {
    if (m_researchLevelDataMap.contains(level)) return true;
    ODebug::LogError(
        fmt::format("{}: research level {} has no record; the level stays {}", source, level, m_researchLevel));
    return false;
}

std::uint64_t RelictorManager::RelicCurrency() const {
    return m_resourceManager ? m_resourceManager->Relic() : 0;
}

std::uint32_t RelictorManager::Diamonds() const {
    return m_resourceManager ? m_resourceManager->Diamond() : 0;
}

// Figures that the relic effects write.

void RelictorManager::SetStarDamageAmplifyIncome(float value) {
    m_starDamageAmplifyIncome = value;
    RefreshStarDamage();
}

float RelictorManager::GetDamageAmplify(ERelictorAmplifySource source, int relicId) const {
    const auto index = static_cast<std::size_t>(source);
    // Covers a source outside the enumerators as well as one for which nothing has been written
    // yet; both read as no amplification.
    if (static_cast<int>(source) < 0 || index >= m_damageAmplifyList.size()) return 0;
    const float* value = FindValue(m_damageAmplifyList[index], relicId);
    return value ? *value : 0;
}

void RelictorManager::SetDamageAmplify(ERelictorAmplifySource source, int relicId, float value) {
    // The source becomes a list index below, so a stray value must be stopped here, before it can
    // make the list grow.
    if (source != ERelictorAmplifySource::RelictorEffector && source != ERelictorAmplifySource::PetEffector) {
        ODebug::LogError(fmt::format("No relic amplifier comes from source {}", static_cast<int>(source)));
        return;
    }
    const auto index = static_cast<std::size_t>(source);
    // Adds entries up to the one needed. Each new one starts with relic id 0 at 0, the key that
    // `RefreshDamagePercentAdditive` applies to every relic.
    while (m_damageAmplifyList.size() <= index)
        m_damageAmplifyList.push_back({{0, 0.0f}});
    m_damageAmplifyList[index].insert_or_assign(relicId, value);
    // Works out the whole sum again, so each call costs a pass over all owned relics.
    RefreshDamagePercentAdditive();
}

// What the battle reads.

float RelictorManager::GetStarDamageAmplify() {
    // The stored figure is kept through a challenge and only hidden, so leaving needs no new count
    // of stars.
    return InChallenge() ? 0 : m_starDamageAmplifyCache;
}

Ref<TowerAdditive> RelictorManager::GetTowerAdditive(const TowerData& towerData) {
    // The class indexes a fixed array, so both bounds are tested; an unsuitable tower gets the
    // default record instead of null.
    if (towerData.m_iClass < 0 || towerData.m_iClass >= TOWER_RECORD_COUNT) {
        ODebug::LogError(
            fmt::format("Tower {} is of class {}, which has no relic bonuses", towerData.ID, towerData.m_iClass));
        return TowerAdditive::Default();
    }
    // Hands out the live record, not a copy: a later refresh changes what the holder sees.
    const Ref<TowerAdditive>& record = m_towerAdditiveCacheMap[static_cast<std::size_t>(towerData.m_iClass)];
    return record ? record : TowerAdditive::Default();
}

Ref<TowerAdditive> RelictorManager::GetPetAdditive() {
    return m_petAdditiveCache ? m_petAdditiveCache : TowerAdditive::Default();
}

Value RelictorManager::GetRelictorDamagePercentAdditive() {
    return InChallenge() ? Value::ZERO : m_relictorDamageCache;
}

// Recomputing the figures.

void RelictorManager::RefreshTowerAdditive(int towerClass) {
    // The records were emptied on the way into the challenge, and this keeps an upgrade or draw
    // made meanwhile from filling them again.
    if (InChallenge()) return;
    if (towerClass < 0 || towerClass >= TOWER_RECORD_COUNT) {
        ODebug::LogError(fmt::format("No relic bonuses are kept for tower class {}", towerClass));
        return;
    }
    const Ref<TowerAdditive>& record = m_towerAdditiveCacheMap[static_cast<std::size_t>(towerClass)];
    if (!record) return;
    // Emptied and summed up from all owned relics, so the contribution of a dissolved relic
    // disappears without being subtracted.
    record->Reset();
    for (const Ref<RelictorData>& relic : m_relictorList) {
        const TowerFeed feed = TowerFeedOf(*relic);
        // An effect for all classes counts towards each record. One for a single class counts only
        // where the class matches.
        if (feed.additive && (feed.towerType == ETowerType::All || static_cast<int>(feed.towerType) == towerClass)) {
            record->AddStatus(*feed.additive);
        }
    }
}

void RelictorManager::RefreshPetAdditive() {
    // Follows the same rule as the tower records: nothing is added during a challenge.
    if (InChallenge() || !m_petAdditiveCache) return;
    m_petAdditiveCache->Reset();
    for (const Ref<RelictorData>& relic : m_relictorList) {
        if (const TowerAdditive* additive = PetFeedOf(*relic)) m_petAdditiveCache->AddStatus(*additive);
    }
}

void RelictorManager::RefreshAdditiveOf(const RelictorData& relic) {
    // The relic only tells which records need rebuilding. It need not be owned, so the call also
    // works right after it was dissolved and left the list.
    if (const TowerFeed feed = TowerFeedOf(relic); feed.additive) {
        if (feed.towerType != ETowerType::All) {
            RefreshTowerAdditive(static_cast<int>(feed.towerType));
            return;
        }
        // An effect for all classes reaches the record of each class from `Sharp` upwards.
        for (int towerClass = static_cast<int>(ETowerType::Sharp); towerClass < TOWER_RECORD_COUNT; ++towerClass)
            RefreshTowerAdditive(towerClass);
    } else if (PetFeedOf(relic)) {
        RefreshPetAdditive();
    }
}

void RelictorManager::RefreshDamagePercentAdditive() {
    // Each owned relic's own percent is multiplied by its enchants, its set bonus and its
    // amplifiers. The results are added up, and the breakthrough factors are applied to the total
    // at the end.
    m_relictorDamageCache = Value::ZERO;
    // The rates live for one recomputation only, as whatever they count may have changed since the
    // last one.
    m_enchantRateCacheMap.clear();
    for (const Ref<RelictorData>& relic : m_relictorList) {
        Value damage = relic->DamagePercent();
        // The counters are shared scratch space and have to start at 0 for each relic.
        m_qualityCountMap.fill(0);
        for (const Ref<RelictorEnchantData>& enchant : relic->m_enchantDataList) {
            // A rate is asked for once per kind, however many relics carry it, because a count may
            // have to walk a whole inventory. Without a manager it stays 0.
            const auto [cached, isNew] = m_enchantRateCacheMap.try_emplace(enchant->enchantType, 0);
            if (isNew && m_manager) cached->second = RelictorEnchantFactory::GetRate(*m_manager, enchant->enchantType);
            // A value of 0.2 at rate 1 gives 1.2. Kinds with rate 0 give 1 and act through the
            // maps of `RefreshEnchantDamage` instead.
            damage *= enchant->value * static_cast<float>(cached->second) + 1;
            const int quality = std::min(static_cast<int>(enchant->quality), QUALITY_COUNT - 1);
            // An enchant counts for its own quality and all below it. Qualities 4, 3 and 3 leave
            // one at 4 and three at 3, so with three slots the relic has a full set of quality 3.
            for (int counted = quality; counted >= 0; --counted)
                ++m_qualityCountMap[static_cast<std::size_t>(counted)];
        }
        // Reset on every pass, so that a relic whose set was broken up does not keep the old
        // quality.
        relic->m_enchantSetQuality = EItemQuality::Normal;
        // Goes from the highest quality down and stops at the first full set, so one relic gets
        // one set bonus. Quality 0 is left out and gives none.
        for (int quality = QUALITY_COUNT - 1; quality >= 1; --quality) {
            if (m_qualityCountMap[static_cast<std::size_t>(quality)] < Relictor::s_enchantMaxSlot) continue;
            damage *= 1 + EnchantSetDamage(quality);
            relic->m_enchantSetQuality = static_cast<EItemQuality>(quality);
            break;
        }
        const int id = RelicId(*relic);
        for (const OrderedMap<int, float>& amplifiers : m_damageAmplifyList) {
            const float* ofRelic = FindValue(amplifiers, id);
            const float* ofEvery = FindValue(amplifiers, 0);
            // Within one source the amounts add, and between sources they multiply. With 0.2 for
            // this relic and 0.1 under key 0, the source gives 1.3.
            damage *= 1 + (ofRelic ? *ofRelic : 0) + (ofEvery ? *ofEvery : 0);
        }
        m_relictorDamageCache += damage;
    }
    // The factors of the levels passed, never that of the current one; the list's entry 0 is the empty level.
    for (std::size_t level = 1;
         level < m_breakthroughLevelDataList.size() && static_cast<int>(level) < m_breakthroughLevel; ++level) {
        // At breakthrough level 3 this applies the factors of levels 1 and 2; at level 1 or below
        // the loop does not run.
        m_relictorDamageCache *= m_breakthroughLevelDataList[level]->m_additive;
    }
}

void RelictorManager::RefreshStarDamage() {
    // With no income to multiply, the stars need not be counted. The cache is still set, so that
    // an earlier figure goes away.
    if (m_starDamageAmplifyIncome <= STAR_INCOME_EPSILON) {
        m_starDamageAmplifyCache = 0;
        return;
    }
    int stars = 0;
    for (const Ref<RelictorData>& relic : m_relictorList)
        stars += relic->Star();
    // The income applies to every star: 0.02 with 15 stars over all owned relics gives 0.3.
    m_starDamageAmplifyCache = m_starDamageAmplifyIncome * static_cast<float>(stars);
}

// Prices.

float RelictorManager::GetBreakthroughLevelCostCoef(int level) const {
    // Neighbouring ranges share their boundary level and the first match wins, so with ranges 0 to
    // 100 and 100 to 200, level 100 takes the first coefficient.
    for (const auto& [range, coef] : m_breakthroughLevelCostCoefMap) {
        if (range.first <= level && level <= range.second) return coef;
    }
    // A level below every range, or an empty table, is charged at the plain price.
    return 1;
}

std::uint64_t RelictorManager::GetUpgradeCost(const RelictorData& relic, int num, int& realNum, bool useCache) {
    const int level = relic.Level();
    const int star = relic.Star();
    // The lower of two limits applies: the relic's own highest level and the cap of the current
    // breakthrough.
    const std::int64_t cap = std::min(relic.m_rawRelic->level_max, GetCurrentBreakthroughLevelData()->m_level);
    // Added in 64 bits, as a large `num` could overflow an int.
    const std::int64_t end = std::int64_t{level} + num;
    // From level 95 with a cap of 100, a `num` of 10 gives 5. It is set before the cache is asked,
    // so a cached price still comes with the right count.
    realNum = end < cap ? num : static_cast<int>(std::max<std::int64_t>(cap - level, std::numeric_limits<int>::min()));
    const float coef = relic.LevelCoef();
    // Holds what the price depends on apart from the resource manager's discount and the fixed
    // tables, which is why a discount change has to empty the cache.
    const UpgradeCostKey key = {coef, level, star, num};
    if (useCache) {
        if (const auto cached = s_costRelicCache.find(key); cached != s_costRelicCache.end()) return cached->second;
    }
    // Every step asked for is priced, beyond the cap too, though the server is asked for `realNum` of them only.
    std::uint64_t total = 0;
    std::int64_t stepLevel = level;
    int stepStar = star;
    // Stops early once the total has reached the maximum, since further steps could not change it.
    while (m_resourceManager && stepLevel < end && total < std::numeric_limits<std::uint64_t>::max()) {
        const float rangeCoef = GetBreakthroughLevelCostCoef(static_cast<int>(stepLevel));
        std::uint64_t price = 0;
        // A star that is due comes before the next level. From level 8 with no star, three levels
        // cost four prices: 8 to 9, 9 to 10, the star at level 10, then 10 to 11.
        if (stepStar < stepLevel / LEVELS_PER_STAR) {
            price = m_resourceManager->CalculateRelicCostByBreakRelictor(stepStar, coef);
            // The level stays where it is during this pass, so the price range stays the same; the
            // loop still advances, because the star catches up with the level.
            ++stepStar;
        } else {
            price = m_resourceManager->CalculateRelicCostByUpgradeRelictor(static_cast<int>(stepLevel), coef);
            ++stepLevel;
        }
        total = SaturatingSum(total, SaturatingCast<std::uint64_t>(rangeCoef * static_cast<float>(price)));
    }
    // Stored even when `useCache` is false, so such a call renews the entry that later cached
    // calls read.
    s_costRelicCache.insert_or_assign(key, total);
    return total;
}

void RelictorManager::ClearUpgradeCostCache() {
    s_costRelicCache.clear();
}

// Requests.

RelictorManager::ETryDrawRelictorResult RelictorManager::TryDrawRelictor() {
    if (m_validRelictorList.empty()) return ETryDrawRelictorResult::GetAllAlready;
    // The price goes by which relic this would be: with 4 owned, the fifth is priced.
    const int count = static_cast<int>(m_relictorList.size()) + 1;
    // Despite the name of the result, what is compared here is the relic currency.
    if (!m_resourceManager || RelicCurrency() < m_resourceManager->CalculateRelicCostByDrawRelictor(count)) {
        return ETryDrawRelictorResult::NotEnoughDiamond;
    }
    m_manager->m_role->reqBuyArtifact();
    UIManager::ShowTipMask(RELICTOR_MASK);
    return ETryDrawRelictorResult::Success;
}

bool RelictorManager::TryRepoRelictor(RelictorData& relic) {
    // Only a dissolved relic can be bought back; one never drawn, or one that is owned, is turned
    // down without a tip.
    if (!Holds(m_relictorRepoList, relic)) return false;
    const int count = static_cast<int>(m_relictorList.size()) + 1;
    if (!m_resourceManager || RelicCurrency() < m_resourceManager->CalculateRelicCostByRepoRelictor(count)) {
        UIManager::ShowMessageTipByLocalizeId(TIP_REPO_NOT_ENOUGH_RELIC);
        return false;
    }
    m_manager->m_role->reqReObtainArtifact(RelicId(relic));
    UIManager::ShowTipMask(RELICTOR_MASK);
    return true;
}

RelictorManager::ETryUpgradeRelictorResult RelictorManager::TryUpgradeRelictor(RelictorData& relic, int num) {
    // The relic's own maximum is tested before the breakthrough cap, so a relic that is finished
    // does not ask for a breakthrough that could not help it.
    if (relic.Level() >= relic.m_rawRelic->level_max) return ETryUpgradeRelictorResult::MaxLevel;
    if (relic.Level() >= GetCurrentBreakthroughLevelData()->m_level) return ETryUpgradeRelictorResult::NeedBreakthrough;
    // Filled in by `GetUpgradeCost`, so the price check has to come before the request that uses
    // it.
    int realNum = 0;
    if (RelicCurrency() < GetUpgradeCost(relic, num, realNum, true)) return ETryUpgradeRelictorResult::NotEnoughRelic;
    m_manager->m_role->reqUpLevelArtifact(RelicId(relic), realNum);
    UIManager::ShowTipMask(RELICTOR_MASK);
    return ETryUpgradeRelictorResult::Success;
}

bool RelictorManager::TryExplodedRelictor(RelictorData& relic) {
    if (!IsOwned(relic)) return false;
    const int count = static_cast<int>(m_relictorList.size());
    const int fee = m_resourceManager ? m_resourceManager->CalculateDiamondCostByExplodedRelictor(count) : 0;
    // Compared in signed 64 bits, where the unsigned diamond count keeps its value and the signed
    // fee is not reinterpreted.
    if (!m_resourceManager || static_cast<std::int64_t>(Diamonds()) < fee) {
        UIManager::ShowMessageTipByLocalizeId(TIP_EXPLODE_NOT_ENOUGH_DIAMOND);
        return false;
    }
    m_manager->m_role->reqResolveArtifact(RelicId(relic));
    UIManager::ShowTipMask(RELICTOR_MASK);
    return true;
}

RelictorManager::ECanBreakthroughResult RelictorManager::CanBreakthrough() const {
    if (IsBreakthroughMaxLevel()) return ECanBreakthroughResult::MaxLevel;
    const Ref<UBreakthroughLevelData> current = GetCurrentBreakthroughLevelData();
    // With a `m_count` of 5 and a `m_level` of 100, the player needs five owned relics at level
    // 100 or above.
    const auto levelled =
        std::count_if(m_relictorList.begin(), m_relictorList.end(),
                      [&current](const Ref<RelictorData>& relic) { return relic->Level() >= current->m_level; });
    if (static_cast<int>(m_relictorList.size()) < current->m_count || levelled < current->m_count) {
        return ECanBreakthroughResult::MismatchCondition;
    }
    // The price comes from the cap of the current level, the one being left, not from that of the
    // next.
    if (!m_resourceManager || RelicCurrency() < m_resourceManager->CalculateBreakthroughCostRelic(current->m_level)) {
        return ECanBreakthroughResult::NotEnoughRelic;
    }
    return ECanBreakthroughResult::Success;
}

RelictorManager::ECanBreakthroughResult RelictorManager::TryBreakthrough() {
    const ECanBreakthroughResult result = CanBreakthrough();
    if (result != ECanBreakthroughResult::Success) return result;
    m_manager->m_role->reqBreakThroughArtifact();
    UIManager::ShowTipMask(RELICTOR_MASK);
    return result;
}

RelictorManager::ECanUpgradeResearchResult RelictorManager::CanUpgradeResearch() const {
    // The conditions and prices are those of the level to be reached, so they are read from the
    // next record. The first one not met decides the answer.
    const Ref<UResearchLevelData> next = GetResearchLevelData(m_researchLevel + 1);
    if (!next) return ECanUpgradeResearchResult::MaxLevel;
    const int reached = m_phaseManager ? m_phaseManager->MaxLevel_Real() : 0;
    if (reached < next->needStage) return ECanUpgradeResearchResult::NeedHigherStage;
    // The relic level cap of the breakthrough, not the breakthrough level itself.
    if (GetCurrentBreakthroughLevelData()->m_level < next->needBreakthroughLevel) {
        return ECanUpgradeResearchResult::NeedHigherBreakthroughLevel;
    }
    if (RelicCurrency() < next->upgradeRelicCost) return ECanUpgradeResearchResult::NotEnoughRelic;
    if (static_cast<std::int64_t>(Diamonds()) < next->upgradeDiamondCost) {
        return ECanUpgradeResearchResult::NotEnoughDiamond;
    }
    return ECanUpgradeResearchResult::Success;
}

RelictorManager::ECanUpgradeResearchResult RelictorManager::TryUpgradeResearch() {
    const ECanUpgradeResearchResult result = CanUpgradeResearch();
    if (result != ECanUpgradeResearchResult::Success) return result;
    m_manager->m_role->reqUplevelArtifactResearch();
    UIManager::ShowTipMask(RELICTOR_MASK);
    return result;
}

// Server events.

void RelictorManager::ntfAllRelictorLoad(const std::vector<Ref<Drovik::Artifact>>& artifacts) {
    // A working copy without the null entries. Each record that finds its relic is struck off, and
    // whatever is left over at the end is logged.
    std::vector<Ref<Drovik::Artifact>> waiting;
    for (const Ref<Drovik::Artifact>& artifact : artifacts) {
        if (artifact) waiting.push_back(artifact);
    }
    for (std::size_t index = 0; index < m_validRelictorList.size() && !waiting.empty();) {
        // A copy of the pointer, not a reference: the entry is erased from the list at the end of
        // this pass.
        const Ref<RelictorData> relic = m_validRelictorList[index];
        const auto record = std::find_if(waiting.begin(), waiting.end(),
                                         [&relic](const Ref<Drovik::Artifact>& a) { return a->ID == RelicId(*relic); });
        if (record == waiting.end()) {
            // The index moves only when the relic stays. After an erase the next relic has moved
            // into the same position.
            ++index;
            continue;
        }
        // Level and star are in place before `SetActive`, so the effect is switched on with the
        // loaded values.
        relic->SetLevel((*record)->Level);
        relic->SetStar((*record)->Star);
        if ((*record)->Status == STATUS_DISSOLVED) {
            relic->SetActive(false);
            m_relictorRepoList.push_back(relic);
        } else if ((*record)->Status == STATUS_OWNED) {
            // Whatever the map: only the changes into and out of the challenges switch the effects.
            relic->SetActive(true);
            m_relictorList.push_back(relic);
        }
        waiting.erase(record);
        m_validRelictorList.erase(m_validRelictorList.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Relics leave the undrawn list as they are matched, so a repeated record, or a second load of
    // the same relic, ends up here instead of adding it twice.
    for (const Ref<Drovik::Artifact>& left : waiting) {
        ODebug::LogWarning(fmt::format(
            "ntfAllRelictorLoad: relic {} is none, or was loaded already; its record is passed over", left->ID));
    }
    // Rebuilt once after all relics are sorted into their lists, not once per relic.
    for (int towerClass = 0; towerClass < TOWER_RECORD_COUNT; ++towerClass)
        RefreshTowerAdditive(towerClass);
    RefreshPetAdditive();
    RefreshStarDamage();
}

Ref<RelictorData> RelictorManager::RelicOfReply(std::int64_t id, const std::vector<Ref<RelictorData>>& list,
                                                std::string_view reply) const {
    // Replies carry ids as either signed or unsigned 32 bits. The 64-bit parameter holds both, so
    // an oversized unsigned id is refused here instead of wrapping to a negative one.
    Ref<RelictorData> relic =
        id > 0 && id <= std::numeric_limits<int>::max() ? GetRelictor(static_cast<int>(id)) : nullptr;
    if (!relic) {
        ODebug::LogError(fmt::format("{}: relic {} is none", reply, id));
        return nullptr;
    }
    // Checks that the relic is in the list that the answer implies, so a repeated draw answer
    // cannot add it to the owned list twice.
    if (!Holds(list, *relic)) {
        ODebug::LogError(fmt::format("{}: relic {} is not where the answer expects it", reply, id));
        return nullptr;
    }
    return relic;
}

// Common to drawing and buying back. The relic must still be in `from`, and the caller must pass
// its own pointer, not a reference to an entry of `from`, because the erase would shift that
// entry.
void RelictorManager::TakeIntoOwned(const Ref<RelictorData>& relic, std::vector<Ref<RelictorData>>& from) {
    // A relic bought back starts over as well: its former level and stars are lost. With no stars
    // it adds nothing to the star total, so that figure is not refreshed here.
    relic->SetLevel(1);
    relic->SetStar(0);
    m_relictorList.push_back(relic);
    Erase(from, relic);
    // In a challenge the effect stays off; `OnMapChanging` switches on all owned relics on the way
    // out.
    if (!InChallenge()) relic->SetActive(true);
    // The sums walk `m_relictorList`, so they follow once the relic has been added to it.
    RefreshAdditiveOf(*relic);
    RefreshDamagePercentAdditive();
}

void RelictorManager::respDrawRelictor(std::uint32_t errorCode, std::uint32_t id) {
    if (Failed(errorCode, "文物抽取回调: {0}", true)) return;
    const Ref<RelictorData> relic = RelicOfReply(id, m_validRelictorList, "respDrawRelictor");
    if (!relic) return;
    TakeIntoOwned(relic, m_validRelictorList);
    NotifyForward(&IRelictorManagerCallback::OnDrawRelictor, *relic);
}

void RelictorManager::respRepoRelictor(std::uint32_t errorCode, std::uint32_t id) {
    if (Failed(errorCode, "文物回购回调: {0}", true)) return;
    const Ref<RelictorData> relic = RelicOfReply(id, m_relictorRepoList, "respRepoRelictor");
    if (!relic) return;
    TakeIntoOwned(relic, m_relictorRepoList);
    NotifyForward(&IRelictorManagerCallback::OnRepoRelictor, *relic);
}

void RelictorManager::respExplodedRelictor(std::uint32_t errorCode, std::uint32_t id) {
    // Unlike the draw, this failure is only logged and no error code is shown.
    if (Failed(errorCode, "文物分解回调: {0}", false)) return;
    const Ref<RelictorData> relic = RelicOfReply(id, m_relictorList, "respExplodedRelictor");
    if (!relic) return;
    relic->SetActive(false);
    // Leaves the owned list before any refresh below, as those add up whatever that list holds.
    Erase(m_relictorList, relic);
    m_relictorRepoList.push_back(relic);
    // The slot becomes free for another relic, but only if this one had enchants; otherwise the
    // count would fall too far.
    if (!relic->m_enchantDataList.empty()) {
        --m_unlockedEnchantCount;
        relic->m_enchantDataList.clear();
    }
    RefreshAdditiveOf(*relic);
    RefreshDamagePercentAdditive();
    RefreshStarDamage();
    // The relic's enchants also fed the tower and damage type factors, so these are rebuilt
    // without them.
    RefreshEnchantDamage();
    // The list is already shorter, so adding 1 gives the number owned before: with 8 owned and one
    // dissolved, the listeners get 8.
    NotifyForward(&IRelictorManagerCallback::OnExplodedRelictor, *relic, static_cast<int>(m_relictorList.size()) + 1);
}

void RelictorManager::respUpLevelArtifact(std::uint32_t errorCode, int id, int level, int star) {
    if (Failed(errorCode, "文物升级回调: {0}", true)) return;
    const Ref<RelictorData> relic = RelicOfReply(id, m_relictorList, "respUpLevelArtifact");
    if (!relic) return;
    // Kept before the new values are set, as the listeners are given the old star and level to
    // compare with.
    const int oldLevel = relic->Level();
    const int oldStar = relic->Star();
    relic->SetLevel(level);
    relic->SetStar(star);
    // Comes after the new level and star are set; during a challenge the effect is left off until
    // `OnMapChanging` turns it on.
    if (!InChallenge()) relic->SetActive(true);
    RefreshAdditiveOf(*relic);
    RefreshDamagePercentAdditive();
    // The star total runs over all owned relics, so a new star here changes the figure for every
    // tower that uses it.
    RefreshStarDamage();
    NotifyForward(&IRelictorManagerCallback::OnUpgradeRelictor, *relic, oldStar, oldLevel);
    if (const Ref<AudioPlayer> audio = AudioPlayer::Instance()) audio->PlaySound(UPGRADE_SOUND);
}

void RelictorManager::respBreakThroughArtifact(std::uint32_t errorCode, int level) {
    // Does the work of `Failed` by itself, because a failure is written to the log as an error
    // here.
    UIManager::HideMask(RELICTOR_MASK);
    if (errorCode != 0) {
        LogSink::Error(fmt::format("突破回调: {}", errorCode));
        UIManager::ShowErrorCode(errorCode);
        return;
    }
    // An unknown level is refused before the success tip is shown and leaves the current level in
    // place.
    if (!KnownBreakthroughLevel(level, "respBreakThroughArtifact")) return;
    UIManager::ShowMessageTipByLocalizeId(TIP_BREAKTHROUGH);
    m_breakthroughLevel = level;
    // A new level adds the factor of the level just passed and also raises the cap that the
    // `RelictorLevelCap` rate reads.
    RefreshDamagePercentAdditive();
    NotifyForward(&IRelictorManagerCallback::OnBreakthrough);
}

void RelictorManager::respUplevelArtifactResearch(std::int16_t level) {
    // The answer carries no error code, but it ends the wait that the request began.
    UIManager::HideMask(RELICTOR_MASK);
    if (!KnownResearchLevel(level, "respUplevelArtifactResearch")) return;
    m_researchLevel = level;
    // The research level enters the damage through the rate of this one kind, so the sum is left
    // alone when no relic carries it.
    if (HasEnchantType(ERelictorEnchantType::RelictorResearchLevel)) RefreshDamagePercentAdditive();
}

void RelictorManager::ntfResearchLevelChanged(std::int16_t level) {
    if (KnownResearchLevel(level, "ntfResearchLevelChanged")) m_researchLevel = level;
}

void RelictorManager::OnMapChanging(EMapChangedType type, [[maybe_unused]] const Any& data) {
    using enum EMapChangedType;
    // Going in, the shared records are emptied directly and then each owned relic's effect is
    // switched off. The refresh methods could not empty them, as they return at once during a
    // challenge.
    if (type == InWorldBoss || type == InCycleChallenge) {
        for (const Ref<TowerAdditive>& record : m_towerAdditiveCacheMap) {
            if (record) record->Reset();
        }
        if (m_petAdditiveCache) m_petAdditiveCache->Reset();
        for (const Ref<RelictorData>& relic : m_relictorList)
            relic->SetActive(false);
    } else if (type == OutWorldBoss || type == OutCycleChallenge) {
        // Effects are switched on before the records are rebuilt, so the rebuild reads them in
        // their active state.
        for (const Ref<RelictorData>& relic : m_relictorList)
            relic->SetActive(true);
        // Refills the records only if the role's challenge flags are already down when this event
        // arrives, as `RefreshTowerAdditive` and `RefreshPetAdditive` return early while
        // `InChallenge` holds.
        for (int towerClass = 0; towerClass < TOWER_RECORD_COUNT; ++towerClass)
            RefreshTowerAdditive(towerClass);
        RefreshPetAdditive();
    }
}

}  // namespace OrvixLogic
