/*
 * Draws timers from a pool, keeps them in one list per clock, scaled or unscaled, and ticks a list
 * with the delta of its clock. A timer found disposed during the walk goes back to the pool, where
 * a later `CreateTimer` may pick it up and initialise it again.
 */
#include "framework/timers/timer_mgr.h"

namespace {

constexpr int INITIAL_POOL_SIZE = 50;

}  // namespace

TimerMgr::TimerMgr() {
    m_Pool.Init(INITIAL_POOL_SIZE, nullptr, &TimerMgr::PoolReset);
}

Ref<ITimer> TimerMgr::CreateTimer(float delayTime, bool isRuning, bool ingoreScaleTime) {
    return CreateTimer(false, delayTime, isRuning, ingoreScaleTime);
}

Ref<Timer> TimerMgr::CreateTimer(bool isOnce, float delayTime, bool isRuning, bool ingoreScaleTime) {
    Ref<Timer> timer = m_Pool.GetObject();
    timer->SetIsUsePool(true);
    timer->Init(isOnce, delayTime, ingoreScaleTime);
    if (isRuning) timer->Start();
    return timer;
}

Ref<ITimer> TimerMgr::EveryFrame(Timer::OnTimerEvent listener, bool ingoreScaleTime) {
    Ref<ITimer> timer = CreateTimer(0.0f, true, ingoreScaleTime);
    timer->AddListener(std::move(listener));
    return timer;
}

void TimerMgr::AddToPlayerList(ListNode<Timer>* node) {
    if (!node) return;
    (node->Item()->IngoreScaleTime() ? m_UnScaledPlayerList : m_PlayerList).AddFirst(*node);
}

void TimerMgr::RemovePlayerList(ListNode<Timer>* node) {
    if (node) node->Unlink();
}

void TimerMgr::TimerToPool(Timer* timer) {
    m_Pool.Store(Share(timer));
}

void TimerMgr::UpdateTimeList(LinkedList<Timer>& list, float delta) {
    // Holds the manager during the walk, so that a listener that drops the last other reference
    // cannot destroy the list under the loop.
    const Ref<TimerMgr> self = Share(this);
    for (const Ref<Timer>& timer : list.Walk()) {
        if (!timer->IsDispose()) timer->Tick(delta);
        if (timer->IsDispose() && list.Contains(timer->m_TimerNode)) TimerToPool(timer.get());
    }
}
