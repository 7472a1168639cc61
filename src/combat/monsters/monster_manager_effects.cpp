// The wave affixes of the monster manager: which effects are active, when they change, and on which monster ids of
// a wave they are placed.

#include <algorithm>
#include <cstddef>
#include <string>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "battle/saves/game_save_manager.h"
#include "combat/monsters/monster_links.h"
#include "combat/monsters/monster_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/indexer_static.h"
#include "config/records/spawn_data.h"
#include "config/role_data.h"
#include "framework/logging/odebug.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

namespace {

using Effects = CommonConfig::MonsterEffect;

/// Skips beyond this change the affixes as surely as this many.
constexpr int MAX_SKIP_COUNT = 2;

/// Where the grid of change levels starts: the first threshold.
int GridOrigin() {
    // The threshold array must not be empty, and its first entry is taken as the lowest level with
    // affixes.
    return Effects::s_monsterEffectLevelArray.front();
}

}  // namespace

// Loads the saved state only. Login_Apply_Phase has to follow, since it fits the list to the level
// and tells the listeners. Without a save manager the members keep their values.
void MonsterManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {
    if (!m_gameSaveManager) return;
    m_currentEffectList = m_gameSaveManager->GetMonsterValidEffectList();
    // A damaged save loses only what cannot be used: an affix without its effect would keep its monsters from
    // spawning at all.
    std::erase_if(m_currentEffectList, [](int effectId) {
        if (IndexerStatic::GetEffect(effectId)) return false;
        ODebug::LogError(fmt::format("the saved monster affix {} has no effect and is dropped", effectId));
        return true;
    });
    // UpdateEffect never asks for more than 2 skips, so a larger count adds nothing, while a
    // negative one would put off the next change.
    m_effectSkipCount = std::clamp(m_gameSaveManager->GetMonsterEffectSkipCount(), 0, MAX_SKIP_COUNT);
    m_lastEffectChangeLevel = std::max(m_gameSaveManager->GetMonsterEffectChangeLevel(), -1);
}

void MonsterManager::Login_Apply_Phase() {
    TrimEffectsToLevel();
    Get<IMonsterEffectCallback>().NotifyForward(&IMonsterEffectCallback::OnMonsterEffectChanged, m_currentEffectList);
}

void MonsterManager::TrimEffectsToLevel() {
    const int level = CurrentMapLevel();
    const auto reached = static_cast<std::size_t>(std::ranges::count_if(
        Effects::s_monsterEffectLevelArray, [level](int threshold) { return threshold <= level; }));
    // One affix is allowed per threshold reached, and the surplus leaves from the front. With
    // thresholds 10, 20 and 30 at level 25, a list of three loses its first.
    while (m_currentEffectList.size() > reached) {
        m_currentEffectList.erase(m_currentEffectList.begin());
    }
}

void MonsterManager::ResetEffects() {
    m_effectSkipCount = 0;
    m_lastEffectChangeLevel = -1;
    m_currentEffectList.clear();
}

// Brings the affixes up to date for the level, then spreads them over the current wave.
// UpdateEffect draws before the seed is set, so the seed fixes where the affixes go, not which
// ones were chosen.
void MonsterManager::PlaceEffects() {
    const int level = CurrentMapLevel();
    if (level < GridOrigin()) {
        m_lastEffectChangeLevel = -1;
        m_currentEffectList.clear();
    } else if (m_currentEffectList.empty() ||
               level - m_lastEffectChangeLevel >= Effects::s_monsterEffectChangeFrequency) {
        UpdateEffect(level);
    }
    m_monsterIdToEffectListMap.clear();
    if (!m_currentSequence) return;
    const std::vector<int>& ids = m_currentSequence->m_validMonsterIDArray;
    // Without affixes every id gets an empty list, and neither the seed nor the listeners are
    // touched. With affixes, only the ids that were drawn have an entry.
    if (m_currentEffectList.empty()) {
        for (const int id : ids) {
            m_monsterIdToEffectListMap[id] = m_currentEffectList;
        }
        return;
    }
    if (ids.empty()) {
        ODebug::LogError(
            fmt::format("the wave \"{}\" has no monster to carry its affixes", m_currentSequence->m_rawStr));
        return;
    }
    // The placement is the same whenever this player meets this level, and every later draw follows from it.
    Random::Seed(EffectSeed(level));
    for (const int effectId : m_currentEffectList) {
        // The index relies on Range leaving out its upper bound. Each affix draws on its own, so
        // one id can carry several.
        const int id = ids[static_cast<std::size_t>(Random::Range(0, static_cast<int>(ids.size())))];
        m_monsterIdToEffectListMap[id].push_back(effectId);
    }
    Get<IMonsterEffectCallback>().NotifyForward(&IMonsterEffectCallback::OnMonsterEffectSpawn,
                                                m_monsterIdToEffectListMap);
}

// Uid 1234567 gives 123; with 2 rebirths at level 30 the seed is 123 + 60 = 183. Without rebirths
// the level has no influence.
std::int64_t MonsterManager::EffectSeed(int level) const {
    const RoleData& role = *m_manager->m_role;
    const std::string digits = std::to_string(role.uid());
    // A uid of one digit has no first half; it seeds with the rebirths alone.
    const std::string half = digits.substr(0, digits.size() / 2);
    const std::int64_t player = half.empty() ? 0 : std::stoll(half);
    return player + static_cast<std::int64_t>(role.reborn_count()) * level;
}

// A last change on the grid gives the current level. Otherwise the result is snapped down to the
// grid, to a point strictly below the bound: with origin 10 and step 10, a last change at 27 gives
// 20. With no last change, level 10 gives 10 and level 25 gives 20. The step must not be 0.
int MonsterManager::EffectChangeLevel(int currentLevel) const {
    const int origin = GridOrigin();
    const int step = Effects::s_monsterEffectChangeFrequency;
    const int last = m_lastEffectChangeLevel;
    if (last >= 1 && last >= origin && (last - origin) % step == 0) return currentLevel;
    const int bound = last > origin ? last : std::max(currentLevel, origin + 1);
    return origin + (bound - 1 - origin) / step * step;
}

void MonsterManager::UpdateEffect(int currentLevel) {
    const int bestLevel = m_phaseManager ? m_phaseManager->MaxLevel_Real() : 0;
    // Below the player's best level a change needs two due updates: the first raises the skip
    // count to 1, the second to 2. At the best level each due update changes the affixes. An empty
    // list is filled at once.
    const int need = bestLevel > currentLevel ? 2 : 1;
    const int changeLevel = EffectChangeLevel(currentLevel);
    // Recorded even if the change is skipped, so the next update is measured from here.
    m_lastEffectChangeLevel = changeLevel;
    bool change = changeLevel >= GridOrigin() && m_currentEffectList.empty();
    if (!change) change = ++m_effectSkipCount >= need;
    if (change) ChangeEffects(changeLevel);
    SaveEffects();
}

void MonsterManager::ChangeEffects(int changeLevel) {
    std::vector<int> pool(Effects::s_monsterValidEffectArray.begin(), Effects::s_monsterValidEffectArray.end());
    // Keeps the old first affix from coming up in the draw. It must be read before the list is
    // cleared.
    if (!m_currentEffectList.empty()) std::erase(pool, m_currentEffectList.front());
    m_currentEffectList.clear();
    const bool reborn = m_manager->m_role->reborn_count() > 0;
    int fixedEffect = 0;
    const bool fixed = !reborn && CommonDicConfig::Instance().GetMonsterConstLevelToEffect(changeLevel, fixedEffect);
    for (const int threshold : Effects::s_monsterEffectLevelArray) {
        if (changeLevel < threshold) continue;
        int effectId = fixedEffect;
        if (!fixed) {
            if (pool.empty()) break;
            effectId = pool[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())))];
        }
        // Taking each drawn affix out of the pool keeps the draws distinct; if the pool runs dry,
        // the list ends up shorter than the thresholds reached.
        std::erase(pool, effectId);
        m_currentEffectList.push_back(effectId);
    }
    Get<IMonsterEffectCallback>().NotifyForward(&IMonsterEffectCallback::OnMonsterEffectChanged, m_currentEffectList);
    m_effectSkipCount = 0;
}

// Login_Sycn_Phase reads these three values back together, so they are written as one set, after
// the skip count has been settled.
void MonsterManager::SaveEffects() {
    if (!m_gameSaveManager) return;
    m_gameSaveManager->SaveMonsterValidEffectList(m_currentEffectList);
    m_gameSaveManager->SaveMonsterEffectSkipCount(m_effectSkipCount);
    m_gameSaveManager->SaveMonsterEffectChangeLevel(m_lastEffectChangeLevel);
}

}  // namespace OrvixLogic
