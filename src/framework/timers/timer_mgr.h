#pragma once

#include "framework/containers/linked_list.h"
#include "framework/pools/object_pool.h"
#include "framework/singleton_static.h"
#include "framework/timers/timer.h"

/// Runs the frame timers of the scaled and the unscaled clock, and recycles them. A tick visits the timer that was
/// started last first. It passes over timers that are started or stopped before it reaches them.
class TimerMgr : public SingletonStatic<TimerMgr> {
public:
    TimerMgr();

    /// A repeating timer; `delayTime` is its period in seconds.
    Ref<ITimer> CreateTimer(float delayTime, bool isRuning, bool ingoreScaleTime);
    Ref<Timer> CreateTimer(bool isOnce, float delayTime, bool isRuning, bool ingoreScaleTime);

    /// A running timer that calls `listener` every frame.
    Ref<ITimer> EveryFrame(Timer::OnTimerEvent listener, bool ingoreScaleTime);

    void ScaleTick(float delta) { UpdateTimeList(m_PlayerList, delta); }
    void UnScaleTick(float delta) { UpdateTimeList(m_UnScaledPlayerList, delta); }

    int TimerPoolCount() const { return m_Pool.Count(); }

private:
    friend class Timer;

    void AddToPlayerList(ListNode<Timer>* node);
    static void RemovePlayerList(ListNode<Timer>* node);
    void TimerToPool(Timer* timer);
    static void PoolReset(Timer& timer) { timer.PoolReset(); }
    void UpdateTimeList(LinkedList<Timer>& list, float delta);

    LinkedList<Timer> m_PlayerList;
    LinkedList<Timer> m_UnScaledPlayerList;
    Utils::ObjectPool<Timer> m_Pool;
};
