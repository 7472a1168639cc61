/*
 * Judges the battle from outside and files each finding under its text, with a count. The phase
 * callbacks keep the watch's state and restart its clock, which CheckStage holds against one of
 * two bounds. LogOut notes the login's objects by weak reference, drops the player's own hold on
 * them and tears the login down. CheckLogout then looks for survivors, lets the views run out
 * their delayed work, and ends in CheckStep, so that errors logged on the way out are counted too.
 */
#include <algorithm>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/stage/phase_manager.h"
#include "combat/attacks/tower_attack_mode_bounce.h"
#include "combat/monsters/monster_manager.h"
#include "framework/timers/timer_manager.h"
#include "platform/animation/tween.h"
#include "platform/scene/scene_pool.h"
#include "presentation/views/simple_obj_pool.h"
#include "runestones/rune_stone_effector.h"
#include "runestones/rune_stone_manager.h"
#include "support/login_objects.h"
#include "support/random_player.h"

// The random player's checks: the stage's flow after every frame, the coins and the log after every step, and what a
// logout leaves.

namespace OrvixLogic {

namespace {

constexpr float QUIET_SECONDS = 6;  ///< After a logout: long enough for every delayed give-back of the views.

// While waiting, the level named is the last one started, not the one awaited.
std::string Describe(const StageWatch& watch) {
    return fmt::format("level {} {}", watch.level, watch.running ? "running" : "waiting");
}

}  // namespace

void StageWatch::OnLevelStart(int newLevel, int /*monsterSeq*/) {
    running = true;
    level = newLevel;
    seconds = 0;
}

// From here the clock measures the wait for the next level; the level's number stays until that
// one starts.
void StageWatch::OnLevelComplete(int /*oldLevel*/, int /*newLevel*/) {
    running = false;
    seconds = 0;
    ++won;
}

void StageWatch::OnLevelFail(int /*oldLevel*/, int /*newLevel*/) {
    running = false;
    seconds = 0;
    ++lost;
}

// Leaves the level and the won and lost totals alone, since CheckStep copies those totals into the
// figures.
void StageWatch::Reset() {
    running = false;
    seconds = 0;
}

void RandomPlayer::CheckStage() {
    const double bound = m_watch->running ? m_levelBound : m_startBound;
    if (m_watch->seconds <= bound) return;
    // Indexed by Mode, so the order must follow that enum.
    constexpr const char* MODES[] = {"", " in the world boss", " in the cycle challenge"};
    Problem(fmt::format("the stage hangs: {} for more than {:.0f} s on map {}{}, after a step of '{}'",
                        Describe(*m_watch), bound, Manager<GameMapManager>().CurrentMap(),
                        MODES[static_cast<int>(m_mode)], m_lastOperation));
    // Without this the same hang would be counted again at every later frame. As it also clears
    // the running flag, a level that still hangs is next measured as a wait, against the start
    // bound.
    m_watch->Reset();
}

void RandomPlayer::CheckStep() {
    m_figures.levelsWon = m_watch->won;
    m_figures.levelsLost = m_watch->lost;
    // The managers are asked only during a login; CheckLogout comes here after one has ended.
    if (m_loggedIn && Manager<ResourceManager>().Coin().IsNegative())
        Problem(fmt::format("coins are negative: {}", Manager<ResourceManager>().Coin().Dump()));
    for (const std::string& line : m_log.Failures()) {
        // The skill views' one line on the first aimed effect, for a map root the fixture does not have.
        if (line.find("m_mapRoot is ") == std::string::npos) Problem("logged: " + line);
    }
    m_log.Clear();
}

// Must run before the logout, while the managers can still be asked for their effectors. The
// result holds only weak references, so the list itself keeps nothing alive.
std::vector<Weak<const Object>> RandomPlayer::LoginObjects() const {
    std::vector<Weak<const Object>> objects = BattleObjects();
    for (const Ref<IManager>& manager : m_managers)
        objects.push_back(Share(ObjectOf(manager.get())));
    for (int type = FIRST_RUNE_STONE_EFFECT; type <= LAST_RUNE_STONE_EFFECT; ++type) {
        if (const Ref<IRuneStoneEffector> suit =
                Manager<RuneStoneManager>().GetRuneStoneEffector(static_cast<ERuneStoneEffectType>(type))) {
            objects.push_back(Share(ObjectOf(suit.get())));
        }
    }
    return objects;
}

void RandomPlayer::LogOut() {
    if (!m_loggedIn) return;
    m_dragged = nullptr;  // Lifted still: the logout takes the tower from the player's hand.
    Manager<PhaseManager>().Deregist<IPhaseCallback>(m_watch.get());
    const std::vector<Weak<const Object>> objects = LoginObjects();
    // Only after LoginObjects has read the list: these strong references would otherwise keep the
    // managers alive and be counted as held.
    m_managers.clear();
    // A logout in mid-challenge: the server has the player back on the normal map at the next login.
    m_battle.state->inWorldBoss = false;
    m_battle.state->inCycleChallenge = false;
    // Requests still unanswered end with their login, so the next one does not get their answers.
    m_casts.clear();
    m_equips.clear();
    m_petChange = 0;
    m_bossBeaten = false;
    m_battle.Logout();
    m_loggedIn = false;
    m_paused = false;  // The logout ends every pause.
    ++m_figures.logouts;
    CheckLogout(objects);
}

// Objects are counted before the quiet frames, so one that a later frame would free still counts
// as held. The pools, tweens and timers are counted after them.
void RandomPlayer::CheckLogout(const std::vector<Weak<const Object>>& objects) {
    const auto held =
        std::ranges::count_if(objects, [](const Weak<const Object>& object) { return !object.expired(); });
    if (held > 0) Problem(fmt::format("a logout left {} of the login's objects held", held));
    // These events and the tables below are static and outlive the managers, so the count of
    // objects would not show an entry left in them.
    if (!BigValueCacheManager::onValueCacheUpdateEvent.Empty()) Problem("a logout left a growth cache listener");
    if (!MonsterManager::OnSpawnMonster.Empty() || !MonsterManager::OnMonsterDead.Empty())
        Problem("a logout left a spawn or death listener");
    if (!TowerAttackModeBounce::s_validTowerIdSet.empty() || !TowerAttackModeBounce::s_validTowerAdditiveDict.empty())
        Problem("a logout left the bounce suit's tables filled");
    // About 360 frames of 1/60 s.
    for (float played = 0; played < QUIET_SECONDS; played += FRAME) {
        Frame(FRAME);
        InnerTimerHelper::Update(TimerManager::Instance(), FRAME);
    }
    int out = 0;
    for (const Ref<TemplatePool>& pool : ScenePool::Pools())
        out += pool->OutCount();
    for (const Ref<SimpleObjPool::ObjPool>& pool : SimpleObjPool::Pools())
        out += pool->OutCount();
    if (out > 0) Problem(fmt::format("a logout left {} copies of the views out of their pools", out));
    if (Tween::PlayingCount() > 0) Problem(fmt::format("a logout left {} tweens playing", Tween::PlayingCount()));
    const int timers = GameTimerManager::Instance().GetInnerTimer().TimerCount();
    if (timers > 0) Problem(fmt::format("a logout left {} battle timers", timers));
    CheckStep();
}

// A number in the text makes a separate entry: 2 objects held and 3 objects held are two problems,
// each with its own count.
void RandomPlayer::Problem(const std::string& what) {
    ++m_problems[what];
}

}  // namespace OrvixLogic
