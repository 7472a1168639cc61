/*
 * Keeps the player's coins and the price of a tower, and pays or charges for kills, sales, builds
 * and time spent offline. Awake ties it to its neighbours, the login phases copy the role's
 * numbers and then announce them, and OnFinishInitTower sets the opening coins once the towers are
 * back. Each coin change stores the new amount and then goes through OnCoinChanged, which tells
 * the listeners and saves it outside the special modes. The build price is cached here and
 * refreshed when BigValueCacheManager reports a new builder factor.
 */
#include "battle/economy/resource_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/economy/economy_links.h"
#include "battle/game_manager.h"
#include "battle/map/map_switch_data.h"
#include "battle/saves/game_save_manager.h"
#include "battle/saves/save_keys.h"
#include "battle/stage/phase_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/indexer_static.h"
#include "config/records/monster_data.h"
#include "config/records/spawn_data.h"
#include "config/role_data.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "server_client/event.h"

namespace OrvixLogic {

namespace {

constexpr float AUTO_UPGRADE_CLOCK_RATE = 1;
// The opening coins pay for this many towers per open slot at the current price.
constexpr float INIT_COIN_PER_SLOT = 5;
constexpr float SECONDS_PER_MINUTE = 60;

/// The server's news that the economy follows, each handled by the method of its name, in the order they register.
constexpr const char* SERVER_EVENTS[] = {
    "ntfOfflineTime", "ntfDiamondLoad",   "ntfReforgeLoad",        "ntfRelicLoad",        "ntfItemExpLoad",
    "ntfDebrisLoad",  "ntfAdsBuilderExp", "ntfEnchantEssenceLoad", "ntfEnchantStoneLoad",
};

}  // namespace

ResourceManager::ResourceManager() : m_autoUpgradeClock(TimeClock::GetClock(AUTO_UPGRADE_CLOCK_RATE)) {}

// Only fills the fields from the role, in one go, so that Login_Apply_Phase can announce values
// that are all loaded already.
void ResourceManager::Login_Sycn_Phase(RoleData& role) {
    m_iDiamond = role.diamond();
    m_iReforgeCoin = role.prop_coin();
    m_relic = role.halidom();
    m_itemExp = role.weapon_essences();
    m_debris = role.weapon_chips();
    m_enchantStone = role.enchant_stone();
    m_enchantEssence = role.enchant_essence();
    RestorePlayer(role);
    RestoreBuilder(role);
}

void ResourceManager::Login_Apply_Phase() {
    OnDiamondChanged();
    OnRelicChanged();
    OnItemExpChanged();
    OnDebrisChanged();
    OnEnchantStoneChanged();
    OnEnchantEssenceChanged();
    OnPlayerLevelChanged(1, false);
    OnPlayerExpChanged();
    // The level was restored, not earned, so listeners are told that this is no upgrade.
    OnBuilderLevelChanged(false);
    OnBuilderExpChanged();
}

void ResourceManager::LoginEnd() {
    m_sycnTimer = 60;
}

void ResourceManager::Logout() {}

void ResourceManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

// Every registration made here has its counterpart in OnDestroy, and a new one needs the same.
// Neighbours that the login lacks stay null, and the methods that use them fall back to a default.
void ResourceManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_phaseManager = manager.FindManager<IEconomyStage>();
    m_towerManager = manager.FindManager<IEconomyTowers>();
    m_gameSaveManager = manager.Get<GameSaveManager>();
    m_towerListeners = manager.Get<TowerManager>();
    if (m_towerListeners) m_towerListeners->Regist(this);
    m_phaseListeners = manager.Get<PhaseManager>();
    if (m_phaseListeners) m_phaseListeners->Regist<IPhaseCallback>(this);
    for (const char* event : SERVER_EVENTS) {
        Drovik::Event::registerOut(event, this, event);
    }
    m_mapEvents = manager.FindManager<IMapEvents>();
    if (m_mapEvents) m_mapEvents->MapChangingEvent().Add({this, &ResourceManager::OnMapChanging});
    BigValueCacheManager::onValueCacheUpdateEvent.Add({this, &ResourceManager::OnValueCacheUpdate});
}

void ResourceManager::Start() {}

void ResourceManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    if (m_towerListeners) m_towerListeners->Deregist(this);
    m_towerListeners = nullptr;
    if (m_phaseListeners) m_phaseListeners->Deregist<IPhaseCallback>(this);
    m_phaseListeners = nullptr;
    if (m_mapEvents) m_mapEvents->MapChangingEvent().Remove({this, &ResourceManager::OnMapChanging});
    m_mapEvents = nullptr;
    // The signal is static and outlives this object, so a handler left in it would be called on a
    // destroyed manager.
    BigValueCacheManager::onValueCacheUpdateEvent.Remove({this, &ResourceManager::OnValueCacheUpdate});
}

void ResourceManager::OnValueCacheUpdate(BigValueCacheManager::EValueCacheType type) {
    // Map and pet updates need no work here: MonsterGain reads its factor straight from the shared
    // cache.
    if (type == BigValueCacheManager::EValueCacheType::BuilderLevel) UpdateBuildPrice();
}

bool ResourceManager::CanBuildTower() const {
    // Having exactly the price is enough.
    return m_coin >= m_buildPriceCache;
}

void ResourceManager::ResetCoin() {
    const Value old = m_coin;
    m_coin = GetInitCoin();
    OnCoinChanged(old, GetCoinType::Init);
}

void ResourceManager::SetCoin(Value coin) {
    const Value old = m_coin;
    m_coin = coin;
    OnCoinChanged(old, GetCoinType::Init);
}

void ResourceManager::AddCoin(Value coin, GetCoinType type) {
    // The old amount is kept first because OnCoinChanged works out the change as the new amount
    // minus the old one. The other coin methods follow the same order.
    const Value old = m_coin;
    m_coin = m_coin + coin;
    OnCoinChanged(old, type);
}

// The funds are not checked here; CanBuildTower answers that beforehand.
Value ResourceManager::BuildTower() {
    const Value old = m_coin;
    // Copied before the listeners are told, so the returned price is the one that was charged even
    // if a listener causes the cached price to change.
    const Value price = m_buildPriceCache;
    m_coin = m_coin - price;
    OnCoinChanged(old, GetCoinType::BuyTower);
    return price;
}

Value ResourceManager::SellTower(TowerBehavior& tower) {
    // A tower without an attacker is sold as level 0.
    return SellTower(tower.m_attacker ? tower.m_attacker->Level() : 0);
}

Value ResourceManager::SellTower(int towerLevel) {
    // The current price is halved for each level that the tower is behind the builder: a level 3
    // tower under a level 5 builder counts for 2 to the power -2, a quarter. As the build price
    // doubles per level, this brings it back to the price at the tower's own level, before the
    // recovery share and the sale bonus.
    const float share = CommonConfig::BuilderInfo::s_fRecoverTowerValue *
                        std::exp2(static_cast<float>(towerLevel - m_iBuilderLevel)) * (1 + m_fSellTowerPriceIncomeCoef);
    const Value paid = m_buildPriceCache * share;
    const Value old = m_coin;
    m_coin = m_coin + paid;
    OnCoinChanged(old, GetCoinType::SellTower);
    return paid;
}

Value ResourceManager::MonsterDead(const MonsterKill& kill) {
    const bool isBoss = kill.type == EMonsterType::Boss;
    // A boss gives no player experience through this path.
    if (!isBoss) AddPlayerExp(CommonConfig::MonsterInfo::s_normalMonsterExp);
    float factor = 1 + kill.monsterCoinAdditive;
    // The item and tower bonuses apply only to kills made by a tower unit, and each multiplies the
    // total on its own.
    if (kill.byTowerUnit) factor = factor * (1 + kill.itemCoinAdditive) * (1 + kill.towerCoinAdditive);
    for (const UIncomeCoef& row : m_fDropCoinIncomeCoefList) {
        // Bonuses add within one source and multiply between sources. For a normal monster, a
        // source with 0.1 for all and 0.2 for monsters gives 1.3, and a second source with 0.5 for
        // all raises that to 1.95.
        factor = factor * (1 + row.allCoef + (isBoss ? row.bossCoef : row.monsterCoef));
    }
    const Value paid = MonsterGain() * (factor * static_cast<float>(kill.coin));
    const Value old = m_coin;
    m_coin = m_coin + paid;
    OnCoinChanged(old, GetCoinType::MonsterDead);
    return paid;
}

Value ResourceManager::GetInitCoin() const {
    // The slots follow the best stage recorded in the role, so this needs a logged-in player. With
    // a price of 10 and 3 open slots the result is 10 * 3 * 5 = 150.
    const int slots = StageUnlockCount(Role().cur_map_stage_max());
    return m_buildPriceCache * static_cast<float>(slots) * INIT_COIN_PER_SLOT;
}

// Expects m_coin to hold the new amount already.
void ResourceManager::OnCoinChanged(Value old, GetCoinType sourceType) {
    Get<IResourceCallback>().NotifyForward(&IResourceCallback::OnCoinChanged, m_coin, m_coin - old, sourceType);
    // Coins of the world boss and the cycle challenge are temporary. Saving them would overwrite
    // the normal map's coins, which OnMapChanging reads back when the player leaves.
    if (!InWorldBoss() && !InCycleChallenge() && m_gameSaveManager) m_gameSaveManager->SaveCoin(m_coin);
}

// Estimates what one full wave pays at a level. A negative level or maxLevel stands for the
// current map's own value. Without a stage flow, or for a level with no spawn sequence, the income
// is zero.
Value ResourceManager::CalculateEachWaveIncome(int level, int maxLevel) {
    if (!m_phaseManager) return Value::ZERO;
    if (level < 0) level = m_phaseManager->CurrentMapLevel();
    if (maxLevel < 0) maxLevel = m_phaseManager->CurrentMapMaxLevel();
    const int sequenceId = m_phaseManager->GetSequenceByLevel(level);
    if (sequenceId == 0) return Value::ZERO;
    const Ref<SpawnSequence> sequence = CommonDicConfig::Instance().GetMonsterSpawnSequence(sequenceId);
    m_tempMonsterCountDict = {};
    // Valid monsters start at zero and each spawn then adds one, so spawns of 7, 7 and 9 end as
    // two of 7 and one of 9. An id that never spawns adds nothing to the sum.
    for (const int id : sequence->m_validMonsterIDArray) {
        m_tempMonsterCountDict[id] = 0;
    }
    for (const int id : sequence->m_spawnMonsterIDArray) {
        ++m_tempMonsterCountDict[id];
    }
    const Value gain = BigValueCacheManager::CalculateMonsterGain(level, maxLevel);
    Value sum;
    for (const auto& [id, count] : m_tempMonsterCountDict) {
        const Ref<MonsterData> monster = IndexerStatic::GetMonster(id);
        if (!monster) {
            ODebug::LogError(fmt::format("spawn sequence {} names monster {}, which has no row", sequenceId, id));
            // One unknown monster is logged and left out; the rest of the wave still counts.
            continue;
        }
        // Widened to 64 bits before multiplying, because the count times the coins could overflow
        // an int.
        sum = sum + gain * static_cast<float>(std::int64_t{count} * monster->m_iCoin);
    }
    // Uses only the bonuses that hold for all monsters; those for normal monsters or bosses alone
    // do not enter the estimate.
    return sum * CoinIncomeCoef();
}

void ResourceManager::CalculateOfflineIncome(int deltaTime) {
    if (deltaTime < 1) return;
    // Time beyond s_offlineIncomeCoef1 minutes earns nothing more.
    const float minutes =
        std::min(static_cast<float>(deltaTime) / SECONDS_PER_MINUTE, CommonConfig::s_offlineIncomeCoef1);
    const Value wave = CalculateEachWaveIncome(-1, -1);
    if (wave.IsZeroOrNegative()) return;
    // s_offlineIncomeCoef2 acts as the minutes that one wave takes: 600 seconds are 10 minutes,
    // and a value of 2 would pay for 5 waves.
    const Value income = wave * (minutes / CommonConfig::s_offlineIncomeCoef2);
    ODebug::Log("离线收益：" + income.ToIntString());
    if (income.IsZeroOrNegative()) return;
    AddCoin(income, GetCoinType::Offline);
}

// Recalculates the cached price without telling listeners. A price coefficient of -0.2 leaves 80
// percent of the price.
void ResourceManager::UpdateBuildPrice() {
    m_buildPriceCache =
        BigValueCacheManager::s_buildPriceCoefCache *
        ((1 + m_fBuildPriceIncomeCoef) * static_cast<float>(CommonConfig::BuilderInfo::s_defaultBuildPrice));
}

Value ResourceManager::MonsterGain() const {
    return BigValueCacheManager::s_monsterGainCoefCache;
}

void ResourceManager::SetBuildPriceIncomeCoef(float value) {
    m_fBuildPriceIncomeCoef = value;
    UpdateBuildPrice();
    // The price changed without a new builder level, so it has to be announced from here.
    Get<IBuilderChangedCallback>().NotifyForward(&IBuilderChangedCallback::OnBuilderPriceChanged, m_buildPriceCache);
}

float ResourceManager::CoinIncomeCoef() const {
    float product = 1;
    for (const UIncomeCoef& row : m_fDropCoinIncomeCoefList) {
        product *= 1 + row.allCoef;
    }
    return product;
}

float ResourceManager::GetDropCoinCoef(EDropCoinIncomeCoefSource source, EMonsterType monsterType) const {
    const auto index = static_cast<std::size_t>(source);
    // A source that has never been set has no row and reads as 0, which is no bonus.
    if (static_cast<int>(source) < 0 || index >= m_fDropCoinIncomeCoefList.size()) return 0;
    const UIncomeCoef& row = m_fDropCoinIncomeCoefList[index];
    switch (monsterType) {
        case EMonsterType::All: return row.allCoef;
        case EMonsterType::Normal:
        case EMonsterType::Strong: return row.monsterCoef;
        case EMonsterType::Boss: return row.bossCoef;
        default: return 0;
    }
}

// Replaces the source's earlier coefficient rather than adding to it, so setting the same bonus
// twice does not count it twice.
void ResourceManager::SetDropCoinCoef(EDropCoinIncomeCoefSource source, EMonsterType monsterType, float coef) {
    if (static_cast<int>(source) < 0) {
        ODebug::LogError(fmt::format("no kill-coin bonus comes from source {}", static_cast<int>(source)));
        return;
    }
    const auto index = static_cast<std::size_t>(source);
    // The source is the row's index, so the list also gets rows for the lower sources: setting
    // source 3 in an empty list makes four rows. Resizing only when the list is too short keeps
    // the existing rows.
    if (m_fDropCoinIncomeCoefList.size() <= index) m_fDropCoinIncomeCoefList.resize(index + 1);
    UIncomeCoef& row = m_fDropCoinIncomeCoefList[index];
    switch (monsterType) {
        case EMonsterType::All: row.allCoef = coef; break;
        // Normal and strong monsters share one coefficient, so setting either changes both.
        case EMonsterType::Normal:
        case EMonsterType::Strong: row.monsterCoef = coef; break;
        case EMonsterType::Boss: row.bossCoef = coef; break;
        default: break;
    }
}

// Runs after the towers are restored, because their number decides whether the saved coins are
// enough to go on with.
void ResourceManager::OnFinishInitTower() {
    const Value initCoin = GetInitCoin();
    const bool saved = m_gameSaveManager && m_gameSaveManager->HasKey(SaveKeys::COIN);
    m_coin = saved ? m_gameSaveManager->GetCoin() : initCoin;
    const int towers = m_towerManager ? m_towerManager->StageTowerCount() + m_towerManager->FactoryTowerCount() : 0;
    // A player with no towers and few coins could be left unable to build, so the saved amount is
    // raised to the opening coins.
    if (saved && towers == 0 && m_coin < initCoin) m_coin = initCoin;
    // The old amount is given as zero, so listeners see the whole balance as the change.
    OnCoinChanged(Value::ZERO, GetCoinType::Init);
    if (m_offlineTimeCache > 0) {
        // Paid only now, because the opening balance set above would otherwise replace it.
        // Clearing the cache afterwards keeps the same absence from being paid twice.
        CalculateOfflineIncome(m_offlineTimeCache);
        m_offlineTimeCache = -1;
    }
    // Automatic upgrading stays off unless the save holds exactly 1 for it.
    m_bAutoUpgradeBuilder = m_gameSaveManager && m_gameSaveManager->HasKey(SaveKeys::BUILDER_AUTO_UPGRADE) &&
                            m_gameSaveManager->GetInt(SaveKeys::BUILDER_AUTO_UPGRADE) == 1;
}

void ResourceManager::OnSpawnTower([[maybe_unused]] TowerBehavior& tower,
                                   [[maybe_unused]] SpawnTowerType spawnTowerType) {}

void ResourceManager::OnSellTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] Value coin) {}

void ResourceManager::OnDragTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] EMoveTowerResult result) {}

void ResourceManager::OnTowerDataChanged([[maybe_unused]] TowerData& towerData) {}

void ResourceManager::OnSetStageLock([[maybe_unused]] int id, [[maybe_unused]] bool isLock) {}

void ResourceManager::OnUnlockStage([[maybe_unused]] int id) {}

// Swaps the builder and the coins when the player changes worlds. Map changes of other types
// return early, with nothing altered or announced.
void ResourceManager::OnMapChanging(EMapChangedType type, Any data) {
    using enum EMapChangedType;
    const Value old = m_coin;
    switch (type) {
        case Reborn:
        case SeasonReborn: {
            const Ref<UNewWorldData> world = RebirthWorldOf(data);
            // Without the new world's data the builder and the coins stay as they were.
            if (!world) return;
            m_iBuilderExp = world->m_iNewBuilderExp;
            OnBuilderExpChanged();
            m_iBuilderLevel = world->m_iNewBuilderLevel;
            OnBuilderLevelChanged(false);
            // A rebirth is lasting, so the builder is saved here; the entries to the special modes
            // below do not do this.
            SaveBuilder();
            // Must come after the builder's level change, since the coins are a multiple of the
            // build price. The slots come from the new world's level rather than from the role's
            // best stage, which GetInitCoin uses.
            m_coin = m_buildPriceCache * static_cast<float>(StageUnlockCount(world->m_iNewLevel)) * INIT_COIN_PER_SLOT;
            break;
        }
        case InWorldBoss:
        case InCycleChallenge:
            // A special mode starts with a fresh builder at level 1. The saved builder is not
            // written here, so that leaving the mode can bring it back.
            m_iBuilderExp = 0;
            OnBuilderExpChanged();
            m_iBuilderLevel = 1;
            OnBuilderLevelChanged(false);
            m_coin = type == InWorldBoss ? CommonConfig::WorldBoss::s_worldBossInitCoin
                                         : CommonConfig::CycleChallenge::m_cycleChallengeInitCoin;
            break;
        case OutWorldBoss:
        case OutCycleChallenge:
            if (m_gameSaveManager) {
                // Fills the level and the experience in place. Without a save manager the builder
                // and the coins keep their values from the special mode.
                m_gameSaveManager->GetBuilderInfo(m_iBuilderLevel, m_iBuilderExp);
                m_coin = m_gameSaveManager->GetCoin();
            }
            OnBuilderExpChanged();
            OnBuilderLevelChanged(false);
            break;
        default: return;
    }
    OnCoinChanged(old, GetCoinType::HelloWorld);
}

void ResourceManager::ntfOfflineTime(int time) {
    // Someone who has never been reborn and is still on level 1 gets no offline income; a missing
    // stage flow counts the same.
    if (Role().reborn_count() == 0 && (!m_phaseManager || m_phaseManager->CurrentMapLevel() <= 1)) return;
    const int now = CommonMethodStatic::NowTimeStamp();
    if (time >= now) {
        ODebug::Log("离线时间过短，没有离线收益");
        return;
    }
    // Only remembered here and paid in OnFinishInitTower, when the coins are ready. A time of 1000
    // against a clock of 1600 stores 600 seconds.
    m_offlineTimeCache = now - time;
    ODebug::Log(fmt::format("离线时间: {}", m_offlineTimeCache));
}

// Throws instead of returning a default, so the methods that use it, OnCoinChanged among them,
// need a login first.
RoleData& ResourceManager::Role() const {
    const Ref<RoleData>& role = GameManager::Instance().m_role;
    if (!role) throw std::logic_error("the economy belongs to a player, and nobody has logged in");
    return *role;
}

bool ResourceManager::InWorldBoss() const {
    return Role().in_world_boss();
}

bool ResourceManager::InCycleChallenge() const {
    return Role().in_cycle_challenge();
}

int ResourceManager::CurrentMapMaxLevel() const {
    return m_phaseManager ? m_phaseManager->CurrentMapMaxLevel() : 0;
}

int ResourceManager::StageUnlockCount(int level) const {
    // Falls back to one slot without a tower manager, as the growth caches do, so opening coins
    // and kill coins agree.
    return m_towerManager ? m_towerManager->GetStageUnlockCountByLevel(level) : 1;
}

}  // namespace OrvixLogic
