/*
 * Moves the builder and the player through their levels, from experience gained to listeners told
 * and progress saved. Completed boss levels and advert news feed the experience in; builder
 * upgrades go through one check, whether asked for, triggered by new experience or made by the
 * fixed tick. Builder progress can also be rebuilt from the map's best level and the advert
 * experience, so the amounts granted in play must agree with that sum. Fields are updated before
 * listeners hear of them, since the notifications read the fields. World bosses freeze the
 * builder, and cycle challenges leave the saves untouched.
 */
#include <algorithm>
#include <climits>
#include <cstdint>

#include "battle/economy/economy_links.h"
#include "battle/economy/resource_manager.h"
#include "battle/saves/game_save_manager.h"
#include "battle/saves/save_keys.h"
#include "config/constants/common_config.h"
#include "config/role_data.h"
#include "config/rows/hero_rows.h"
#include "config/tables/config_finder.h"

// The builder and the player levels of the economy.

namespace OrvixLogic {

namespace {

/// Boss levels up to this one give 1 builder experience each, and 2 from here on.
constexpr int FIRST_DOUBLE_BOSS_LEVEL = 15;
// Serves twice: it counts the boss levels behind a total of experience, and it caps the builder at
// one level per five map levels.
constexpr int BOSS_LEVEL_STEP = 5;
/// A completed boss level below this gives 1 builder experience, and 2 from here on.
constexpr int DOUBLE_BUILDER_EXP_LEVEL = 11;
/// Seconds of battle between stage reports.
constexpr float STAGE_REPORT_INTERVAL = 60;

/// Experience from the server or the tables may be of any size: a sum is held at the limits of an int.
int AddExp(int exp, long long more) {
    return static_cast<int>(std::clamp<long long>(exp + more, INT_MIN, INT_MAX));
}

// Read from the configuration at each call, so a changed step takes effect at the next
// calculation.
int BuilderLevelUpExp() {
    return CommonConfig::BuilderInfo::s_builderLevelUpExp;
}

// The number of rows stands for the highest level, which holds only while the table numbers its
// levels from 1 without gaps.
int HighestPlayerLevel() {
    return static_cast<int>(OrvixStatic::ConfigFinder<PlayerLevelDataItem>::GetAll().size());
}

}  // namespace

void ResourceManager::SetAutoUpgradeBuilder(bool value) {
    m_bAutoUpgradeBuilder = value;
    // Without a save manager the switch lives in memory only. Turning it on upgrades nothing here;
    // `FixedUpdate` or the next experience gain does.
    if (m_gameSaveManager) m_gameSaveManager->SetInt(SaveKeys::BUILDER_AUTO_UPGRADE, value ? 1 : 0);
}

int ResourceManager::CalculateBuilderExp(int maxLevel, int extraExp) {
    const int bossLevels = maxLevel / BOSS_LEVEL_STEP;
    // Doubling counts levels 5 and 10 twice, and the −2 takes that back: best level 10 gives 2,
    // level 15 gives 2 × 3 − 2 = 4, level 20 gives 6. `OnLevelComplete` has to grant the same
    // amounts, or `RestoreBuilder` will find the saved total different and discard the saved
    // split.
    return extraExp + (maxLevel < FIRST_DOUBLE_BOSS_LEVEL ? bossLevels : 2 * bossLevels - 2);
}

// `exp` goes in as the total and comes out as the remainder: with a step of 3, a total of 7
// becomes level 3 with 1 left. A step below 1 leaves `exp` as it was.
void ResourceManager::CalculateBuilderLevel(int& level, int& exp) {
    const int step = BuilderLevelUpExp();
    if (step <= 0) {  // The module may write any step; none below 1 can be divided by.
        level = 1;
        return;
    }
    level = exp / step + 1;
    exp = exp % step;
}

void ResourceManager::CalculateBuilder(int maxLevel, int extraExp, int& level, int& exp) {
    exp = CalculateBuilderExp(maxLevel, extraExp);
    CalculateBuilderLevel(level, exp);
}

ResourceManager::EUpgradeBuilderResult ResourceManager::CanUpgradeBuilder() const {
    if (InWorldBoss()) return EUpgradeBuilderResult::InWorldBoss;
    // With a best level of 23 the cap is 23 / 5 = 4, so a level 3 builder may still rise and a
    // level 4 one may not. While no stage flow runs the best level is 0, which refuses every
    // upgrade.
    if (m_iBuilderLevel >= CurrentMapMaxLevel() / BOSS_LEVEL_STEP) return EUpgradeBuilderResult::MaxLevel;
    if (m_iBuilderExp < BuilderLevelUpExp()) return EUpgradeBuilderResult::NotEnoughExp;
    return EUpgradeBuilderResult::Success;
}

ResourceManager::EUpgradeBuilderResult ResourceManager::TryUpgradeBuilder() {
    const EUpgradeBuilderResult result = CanUpgradeBuilder();
    if (result != EUpgradeBuilderResult::Success) return result;
    ++m_iBuilderLevel;
    // Only one step is taken off, so surplus stays for the next upgrade: 7 experience with a step
    // of 3 leaves 4. Level and experience both change before the first listener is called, so none
    // sees a half-made upgrade.
    m_iBuilderExp -= BuilderLevelUpExp();
    OnBuilderExpChanged();
    OnBuilderLevelChanged(true);
    if (!InCycleChallenge()) SaveBuilder();
    return EUpgradeBuilderResult::Success;
}

void ResourceManager::AddBuilderExp(int exp) {
    if (exp <= 0 || InWorldBoss()) return;
    m_iBuilderExp = AddExp(m_iBuilderExp, exp);
    // A cycle challenge tries the upgrade whatever the switch says. The early return avoids a
    // second notification after an upgrade, and keeps challenge progress from reaching the save
    // below.
    if (InCycleChallenge() || (m_bAutoUpgradeBuilder && CanUpgradeBuilder() == EUpgradeBuilderResult::Success)) {
        TryUpgradeBuilder();
        return;
    }
    OnBuilderExpChanged();
    SaveBuilder();
}

void ResourceManager::RefreshBuilder([[maybe_unused]] int level, int maxLevel) {
    if (InWorldBoss()) return;
    // Overwrites level and experience with the split of the full total, so experience the player
    // had left unspent is turned into levels here.
    CalculateBuilder(maxLevel, Role().ads_build_exp(), m_iBuilderLevel, m_iBuilderExp);
    OnBuilderLevelChanged(false);
    OnBuilderExpChanged();
    if (!InCycleChallenge()) SaveBuilder();
}

// Carries the surplus over instead of looping: 250 experience against a need of 100 gives one
// level and keeps 150, which the next call tests against the next row. When a level has no row,
// experience just accumulates.
void ResourceManager::AddPlayerExp(int exp) {
    if (m_iPlayerLevel >= HighestPlayerLevel()) return;
    m_iPlayerExp = AddExp(m_iPlayerExp, exp);
    const Ref<PlayerLevelDataItem> row =
        OrvixStatic::ConfigFinder<PlayerLevelDataItem>::Find(static_cast<std::uint32_t>(m_iPlayerLevel));
    if (row && m_iPlayerExp >= row->need_exp) {
        m_iPlayerExp -= row->need_exp;
        // The level rises before the notification, which sends the old level from its argument and
        // the new one from the field.
        const int oldLevel = m_iPlayerLevel++;
        OnPlayerLevelChanged(oldLevel, true);
        // A new level is reported at once, without waiting for or resetting the timer in
        // `FixedUpdate`.
        SendStageReport();
    }
    OnPlayerExpChanged();
    if (!InCycleChallenge() && m_gameSaveManager) m_gameSaveManager->SavePlayerInfo(m_iPlayerLevel, m_iPlayerExp);
}

void ResourceManager::ntfAdsBuilderExp(int oldValue, int newValue) {
    // Widening before the negation keeps the smallest int from overflowing. A rise from 3 to 5
    // grants 2; an unchanged or lower total grants nothing.
    const int gained = AddExp(newValue, -static_cast<long long>(oldValue));
    if (gained > 0) AddBuilderExp(gained);
}

void ResourceManager::OnLevelPrepare([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {}

void ResourceManager::OnLevelStart([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {}

void ResourceManager::OnLevelFail([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void ResourceManager::OnLevelChanged([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void ResourceManager::RechallengeBoss([[maybe_unused]] float difCoef) {}

void ResourceManager::OnLevelComplete(int oldLevel, [[maybe_unused]] int newLevel) {
    if (!m_phaseManager || !m_phaseManager->CheckBossLevel(oldLevel)) return;
    AddBuilderExp(oldLevel < DOUBLE_BUILDER_EXP_LEVEL ? 1 : 2);
    using Info = CommonConfig::MonsterInfo;
    // A level at or above the best one pays the first-time amount, so the result depends on the
    // best level at the moment of the call: level 20 pays it while the best is 20, and the repeat
    // amount once the best is 25.
    AddPlayerExp(oldLevel >= m_phaseManager->MaxLevel() ? Info::s_bossMonsterExpFirstly : Info::s_bossMonsterExpRepeat);
}

void ResourceManager::FixedUpdate(float deltaTime, [[maybe_unused]] float gameSpeed) {
    // The switch is tested first, so the clock is touched only while the switch is on and must
    // exist by then. At most one level is gained per tick.
    if (m_bAutoUpgradeBuilder && m_autoUpgradeClock->IsTimeUp() &&
        CanUpgradeBuilder() == EUpgradeBuilderResult::Success) {
        TryUpgradeBuilder();
    }
    // The tick that reports does not count down. With ticks of 0.5 s, 120 of them bring 60 to 0
    // and the 121st sends the report.
    if (m_sycnTimer <= 0) {
        SendStageReport();
        m_sycnTimer = STAGE_REPORT_INTERVAL;
    } else {
        m_sycnTimer -= deltaTime;
    }
}

void ResourceManager::OnBuilderLevelChanged(bool isOnLvUp) {
    // The build price is derived from the builder growth, so the growth cache has to reach the new
    // level before `UpdateBuildPrice` runs.
    BigValueCacheManager::OnBuilderLevelChanged(m_iBuilderLevel, false);
    UpdateBuildPrice();
    const CallbackList<IBuilderChangedCallback>& listeners = Get<IBuilderChangedCallback>();
    // Written out because each listener gets two calls in a row. The count is read again on every
    // pass since a listener may change the list, empty slots are skipped, and the held reference
    // keeps the listener alive until its second call.
    for (int index = 0; index < listeners.Count(); ++index) {
        if (IBuilderChangedCallback* listener = listeners[index]) {
            const Ref<IBuilderChangedCallback> held = Share(listener);
            held->OnBuilderLevelChanged(m_iBuilderLevel, isOnLvUp);
            held->OnBuilderPriceChanged(m_buildPriceCache);
        }
    }
}

void ResourceManager::OnBuilderExpChanged() {
    Get<IBuilderChangedCallback>().NotifyForward(&IBuilderChangedCallback::OnBuilderExpChanged, m_iBuilderLevel,
                                                 m_iBuilderExp);
}

void ResourceManager::OnPlayerLevelChanged(int oldLevel, bool hasLevelUp) {
    Get<IPlayerChangedCallback>().NotifyForward(&IPlayerChangedCallback::OnPlayerLevelChanged, oldLevel, m_iPlayerLevel,
                                                hasLevelUp);
}

void ResourceManager::OnPlayerExpChanged() {
    Get<IPlayerChangedCallback>().NotifyForward(&IPlayerChangedCallback::OnPlayerExpChanged, m_iPlayerExp);
}

void ResourceManager::RestorePlayer(RoleData& role) {
    int level = 0;
    int exp = 0;
    if (m_gameSaveManager) m_gameSaveManager->GetPlayerInfo(level, exp);
    // Level 0 means that nothing was saved. The server's values then take over, with level 1 as
    // the lowest, and are saved so that the next restore finds them. No listener is told.
    if (level == 0) {
        level = std::max(role.level(), 1);
        exp = static_cast<int>(static_cast<std::uint32_t>(role.exp()));
        if (m_gameSaveManager) m_gameSaveManager->SavePlayerInfo(level, exp);
    }
    m_iPlayerLevel = level;
    m_iPlayerExp = exp;
}

// Keeps the saved split when it is worth the expected total, because level and unspent experience
// can divide one total in several ways. With a step of 3, level 1 with 7 and level 3 with 1 are
// both worth 7, so upgrades not yet made stay unmade. Otherwise the whole total is converted into
// levels and saved.
void ResourceManager::RestoreBuilder(RoleData& role) {
    const int total = CalculateBuilderExp(role.cur_map_stage_max(), role.ads_build_exp());
    int level = 0;
    int exp = 0;
    if (m_gameSaveManager) m_gameSaveManager->GetBuilderInfo(level, exp);
    const long long savedTotal = exp + static_cast<long long>(level - 1) * BuilderLevelUpExp();
    if (level != 0 && savedTotal == total) {
        m_iBuilderLevel = level;
        m_iBuilderExp = exp;
        return;
    }
    exp = total;
    CalculateBuilderLevel(level, exp);
    m_iBuilderLevel = level;
    m_iBuilderExp = exp;
    if (m_gameSaveManager) m_gameSaveManager->SaveBuilderInfo(level, exp);
}

void ResourceManager::SaveBuilder() {
    if (m_gameSaveManager) m_gameSaveManager->SaveBuilderInfo(m_iBuilderLevel, m_iBuilderExp);
}

void ResourceManager::SendStageReport() {
    // Without a stage flow the report carries map level 0; without a handler on the role nothing
    // is sent.
    const int mapLevel = m_phaseManager ? m_phaseManager->CurrentMapLevel() : 0;
    RoleData& role = Role();
    if (!role.ntfSycnStageInfo) return;
    // Experience passes through 32 unsigned bits first, so a negative value is not sign-extended
    // to 64: −1 goes out as 4294967295.
    role.ntfSycnStageInfo(static_cast<std::uint32_t>(mapLevel), static_cast<std::uint32_t>(m_iPlayerLevel),
                          static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_iPlayerExp)));
}

}  // namespace OrvixLogic
