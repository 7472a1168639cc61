/*
 * Merges equal pairs of bench towers without the player while a time window set by the server is
 * open. UpdateAutoCombine starts a pass once the wait is over and nothing holds merging back; for
 * each pair found, DoCombine either merges at once or starts a flight that goes through Travel and
 * Land to Merge. Taking a pair lowers one flag on each tower, and a failed attempt raises both
 * again. A flight stays in m_flights until EndFlight, which runs before its pair is merged or
 * given back.
 */
#include "progression/auto_combine/auto_combine_manager.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/global_value.h"
#include "config/role_data.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "platform/animation/tween.h"
#include "platform/core/numbers.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/transform.h"
#include "presentation/views/tower_view_manager.h"
#include "server_client/event.h"

namespace OrvixLogic {

namespace {

// Awake passes each string both as the event and as the last argument, and each is also the name
// of a method here, so the spellings have to stay in step.
constexpr const char* SERVER_EVENTS[] = {"respAutoMerge", "onAutoMergeCountChanged"};

/// Neither destroyed, dragged nor part of a merge being shown.
bool IsFree(const TowerBehavior& tower) {
    return tower.IsValid() && !tower.m_bIsDragging && !tower.OnPlayingCombine();
}

bool AreEqual(const TowerBehavior& a, const TowerBehavior& b) {
    return a.m_id == b.m_id && a.m_attacker->Level() == b.m_attacker->Level();
}

/// The pair may be searched and merged again.
void GiveBack(TowerBehavior& source, TowerBehavior& target) {
    source.CanAutoCombine_source = true;
    target.CanAutoCombine_target = true;
}

}  // namespace

void AutoCombineManager::Login_Sycn_Phase(RoleData& role) {
    m_iFreeCount = role.auto_merge_count();
    m_endTime = role.auto_merge_end_time();
    // A window still open at login goes on from here, with the first pass one full wait away.
    if (CommonMethodStatic::NowTimeStamp() < m_endTime) {
        m_bOnAutoCombine = true;
        m_nextCombineTime = NextMergeTime();
    }
}

void AutoCombineManager::Login_Apply_Phase() {
    // The current count is announced with a difference of 0, so listeners get the value without
    // seeing a change.
    NotifyForward(&IAutoCombineCallback::CombineCountChanged, m_iFreeCount, 0);
}

void AutoCombineManager::LoginEnd() {}

void AutoCombineManager::Logout() {}

void AutoCombineManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void AutoCombineManager::Start() {}

void AutoCombineManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_towerManager = manager.FindManager<ITowerManager>();
    m_towerViewManager = manager.FindManager<TowerViewManager>();
    for (const char* event : SERVER_EVENTS)
        Drovik::Event::registerOut(event, this, event);
}

void AutoCombineManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    // Walks a copy, because EndFlight erases from m_flights. The pairs are given back as well,
    // since their tweens are killed and will not bring them to Merge any more.
    for (const Ref<UAutoCombineFlight>& flight : std::vector(m_flights)) {
        EndFlight(flight);
        GiveBack(*flight->m_source, *flight->m_target);
    }
    m_towerManager = nullptr;
    m_towerViewManager = nullptr;
}

float AutoCombineManager::NextMergeTime() const {
    return FrameClock::Time() + PASS_SECONDS;
}

float AutoCombineManager::CombineTime() const {
    if (!m_bOnAutoCombine) return 0;
    // Subtracts in 64 bits before the conversion to float: an end of 1000 at time 990 gives 10.
    // The result can fall below zero between the window's end and the pass that closes it.
    return static_cast<float>(static_cast<std::int64_t>(m_endTime) - CommonMethodStatic::NowTimeStamp());
}

double AutoCombineManager::AllCombineTime() const {
    return GlobalValue::Get(CommMacro::GLOBAL_TYPE::AUTO_MERGE_TIME) + DeltaTime();
}

void AutoCombineManager::SetCanAutoCombine(bool canAutoCombine) {
    // Holds are counted, so they can overlap: two calls with false make 2, one with true leaves 1
    // and merging still waits, and the second brings it to 0.
    m_iStopCount += canAutoCombine ? -1 : 1;
    // Letting go starts a full wait anew, so no pass runs in the same moment even if one was due
    // during the hold.
    if (m_iStopCount <= 0) m_nextCombineTime = NextMergeTime();
    if (m_towerViewManager) m_towerViewManager->CheckAndPlayAnim(m_iStopCount <= 0);
}

void AutoCombineManager::UpdateAutoCombine(const std::map<int, Ref<TowerBehavior>>& factoryLocation2TowerMap,
                                           [[maybe_unused]] const std::vector<Ref<TowerBehavior>>& factoryTowerList) {
    if (!m_bOnAutoCombine) return;
    // The wait runs on the frame clock, while the window's end is compared with the timestamp.
    // During a hold this returns before the closing check too, so the window stays marked open
    // until a pass runs.
    if (FrameClock::Time() < m_nextCombineTime || m_iStopCount > 0) return;
    // Counted from now and not from the missed time, so a long frame or hold is followed by one
    // pass and not by several to catch up.
    m_nextCombineTime = NextMergeTime();
    CheckAllCanCombine(factoryLocation2TowerMap);
    // So a window closes only at a pass, and its last pass runs at or after its end.
    if (CommonMethodStatic::NowTimeStamp() >= m_endTime) m_bOnAutoCombine = false;
}

void AutoCombineManager::onAutoMergeCountChanged(int oldCount, int newCount) {
    if (oldCount == newCount) return;
    m_iFreeCount = newCount;
    Announce(newCount, oldCount);
}

void AutoCombineManager::respAutoMerge(std::uint32_t errorCode, int freeCount, int endTime) {
    if (errorCode != 0) {
        ODebug::LogError(fmt::format("开始自动合成回调: {}", errorCode), true);
        return;
    }
    m_bOnAutoCombine = true;
    m_endTime = endTime;
    // The old count is kept for the difference: going from 5 to 3 announces 3 with a change of -2,
    // and an equal count announces nothing.
    const int oldCount = std::exchange(m_iFreeCount, freeCount);
    if (freeCount != oldCount) Announce(freeCount, oldCount);
    m_nextCombineTime = NextMergeTime();
}

void AutoCombineManager::CheckAllCanCombine(const std::map<int, Ref<TowerBehavior>>& factoryLocation2TowerMap) {
    // A merge without views changes the bench at once, so the search walks what the bench held when it began.
    std::vector<Ref<TowerBehavior>> bench;
    for (const auto& [location, tower] : factoryLocation2TowerMap) {
        if (tower) bench.push_back(tower);
    }
    int merges = 0;
    for (const Ref<TowerBehavior>& source : bench) {
        for (const Ref<TowerBehavior>& target : bench) {
            // Both towers are tested again for every pair, because a merge that DoCombine finishes
            // at once can change either of them during this walk.
            if (target == source || !IsFree(*source) || !IsFree(*target) || !AreEqual(*source, *target)) continue;
            DoCombine(source, target);
            // Counts pairs started, whether or not their merge succeeds later. With a limit of 2,
            // the pass returns right after the second DoCombine.
            if (++merges >= CommonConfig::s_maxAutoCombineNum) return;
        }
    }
}

void AutoCombineManager::DoCombine(const Ref<TowerBehavior>& source, const Ref<TowerBehavior>& target) {
    source->CanAutoCombine_source = false;
    target->CanAutoCombine_target = false;
    const Ref<Transform> sourceRoot = m_towerViewManager ? m_towerViewManager->Item(*source) : nullptr;
    const Ref<Transform> targetRoot = m_towerViewManager ? m_towerViewManager->Item(*target) : nullptr;
    // Nothing to show the flight with: the merge follows at once.
    if (!sourceRoot || !targetRoot) return Merge(source, target);
    const auto flight = Make<UAutoCombineFlight>();
    flight->m_source = source;
    flight->m_target = target;
    flight->m_sourceRoot = sourceRoot;
    m_flights.push_back(flight);
    // Watching both towers lets the loss of either one end the flight, so no later step works with
    // a destroyed tower.
    source->RegisterBeforeDestroyCallback({this, &AutoCombineManager::OnFlyingTowerDestroyed});
    target->RegisterBeforeDestroyCallback({this, &AutoCombineManager::OnFlyingTowerDestroyed});
    flight->m_tween = Tween::Move(*sourceRoot, sourceRoot->Position() + m_posIndex, LIFT_SECONDS);
    // The flight owns the tween and the tween owns this callback, so a strong reference here would
    // keep both alive in a cycle.
    flight->m_tween->OnComplete({this, [this, weak = Weak<UAutoCombineFlight>(flight)] {
                                     if (const Ref<UAutoCombineFlight> lifted = weak.lock()) Travel(lifted);
                                 }});
}

void AutoCombineManager::Travel(const Ref<UAutoCombineFlight>& flight) {
    // A flight can outlive its place in the list through other references, so membership decides
    // whether it still counts; one that has ended must not start another tween.
    if (std::ranges::find(m_flights, flight) == m_flights.end()) return;
    // Looked up again, since the target may have lost its view while the source was being lifted.
    const Ref<Transform> targetRoot = m_towerViewManager ? m_towerViewManager->Item(*flight->m_target) : nullptr;
    if (!targetRoot) {
        EndFlight(flight);
        return GiveBack(*flight->m_source, *flight->m_target);
    }
    // The destination is read once, so the source does not follow a target that moves during this
    // leg. The new tween replaces the finished one in the flight, so EndFlight kills whichever leg
    // is current.
    flight->m_tween = Tween::Move(*flight->m_sourceRoot, targetRoot->Position() + m_posIndex, TRAVEL_SECONDS);
    flight->m_tween->OnComplete({this, [this, weak = Weak<UAutoCombineFlight>(flight)] {
                                     if (const Ref<UAutoCombineFlight> arrived = weak.lock()) Land(arrived);
                                 }});
}

void AutoCombineManager::Land(const Ref<UAutoCombineFlight>& flight) {
    if (std::ranges::find(m_flights, flight) == m_flights.end()) return;
    // Ends the flight first, so its destroy callbacks are gone if the merge destroys a tower;
    // otherwise OnFlyingTowerDestroyed would give the pair back in the middle of the merge.
    EndFlight(flight);
    Merge(flight->m_source, flight->m_target);
}

void AutoCombineManager::Merge(const Ref<TowerBehavior>& source, const Ref<TowerBehavior>& target) {
    // The towers may have been moved, levelled or destroyed during the flight, so everything the
    // search relied on is checked anew. The manager comes first because OnBench dereferences it
    // without a check.
    const bool stillAPair = m_towerManager && source->IsValid() && target->IsValid() && OnBench(*source) &&
                            OnBench(*target) && AreEqual(*source, *target);
    const EMoveTowerResult result = stillAPair
                                        ? m_towerManager->TryMoveTowerToFactory(source, target->m_iLocation, true)
                                        : EMoveTowerResult::Invalid;
    // The result is a set of bits, and the merge counts as done only if all bits of Upgrade are in
    // it; others may be set beside them. Invalid takes the same way back as a refused move.
    if ((result & EMoveTowerResult::Upgrade) != EMoveTowerResult::Upgrade) return GiveBack(*source, *target);
    // The view gives the target back at the end of its merge animation; without a view nothing would.
    if (!m_towerViewManager || !m_towerViewManager->FindUTowerDataStore(*target)) target->CanAutoCombine_target = true;
}

void AutoCombineManager::OnFlyingTowerDestroyed(UnitEntity& unit) {
    // Goes through all flights and does not stop at the first match, so each one that involves the
    // unit is ended.
    for (const Ref<UAutoCombineFlight>& flight : std::vector(m_flights)) {
        if (flight->m_source.get() != &unit && flight->m_target.get() != &unit) continue;
        EndFlight(flight);
        GiveBack(*flight->m_source, *flight->m_target);
    }
}

// Takes the reference by value, which keeps the flight alive after the erase below, so callers can
// still use its towers. Killing the tween stops a leg that is still running from going on to
// Travel or Land.
void AutoCombineManager::EndFlight(Ref<UAutoCombineFlight> flight) {
    if (flight->m_tween) flight->m_tween->Kill();
    flight->m_tween = nullptr;
    flight->m_source->DeregisterBeforeDestroyCallback({this, &AutoCombineManager::OnFlyingTowerDestroyed});
    flight->m_target->DeregisterBeforeDestroyCallback({this, &AutoCombineManager::OnFlyingTowerDestroyed});
    std::erase(m_flights, flight);
}

// Needs m_towerManager to be set. The slot must hold this very tower: a location number alone
// could also match another tower that has taken the place since.
bool AutoCombineManager::OnBench(const TowerBehavior& tower) const {
    const std::map<int, Ref<TowerBehavior>>& bench = m_towerManager->FactoryLocation2TowerMap();
    const auto slot = bench.find(tower.m_iLocation);
    return !tower.m_bInStage && slot != bench.end() && slot->second.get() == &tower;
}

void AutoCombineManager::Announce(int count, int oldCount) {
    // The server's counts are trusted as they come; their difference wraps round as the server's own would.
    NotifyForward(&IAutoCombineCallback::CombineCountChanged, count, WrappingSubtract(count, oldCount));
}

}  // namespace OrvixLogic
