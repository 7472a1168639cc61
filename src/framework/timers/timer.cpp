/*
 * Counts a period down and raises an event when it ends. Starting links the timer's node into the
 * manager's list, and stopping unlinks it. Disposal either retires the timer or returns it to the
 * pool, at once or after it leaves the list.
 */
#include "framework/timers/timer.h"

#include "framework/timers/timer_mgr.h"
#include "platform/frame/frame_loop.h"

Timer::Timer(bool isOnce, float delayTime, bool ingoreScaleTime) {
    Init(isOnce, delayTime, ingoreScaleTime);
}

void Timer::Init(bool isOnce, float delayTime, bool ingoreScaleTime) {
    m_PerTime = delayTime;
    m_IsDispose = false;
    m_IsPlayOnce = isOnce;
    m_IngoreScaleTime = ingoreScaleTime;
    m_IsRuned = false;
}

void Timer::Start() {
    if (m_IsPlaying || m_IsDispose || m_IsRetired) return;
    OnStart();
    m_IsPlaying = true;
    m_DelayTime = m_PerTime;
}

void Timer::Stop() {
    if (!m_IsPlaying) return;
    m_IsPlaying = false;
    m_DelayTime = 0;
    OnStop();
}

void Timer::PoolReset() {
    ClearAllListener();
    m_UserData = nullptr;
    m_IsRuned = false;
    Stop();
}

void Timer::Tick(float delta) {
    const float remaining = m_DelayTime - delta;
    if (remaining > 0) {
        m_DelayTime = remaining;
        return;
    }

    m_IsRuned = true;
    // With a period of 1, 0.1 left and a delta of 0.25, `remaining` is -0.15 and listeners get
    // 1.15.
    FrameLoop::Guard([&] { m_EventHandler.Raise(*this, m_PerTime - remaining); });
    // A listener disposed or reinitialized the timer, so its fields may already serve a new user.
    if (!m_IsRuned) return;

    if (m_IsPlayOnce) {
        // Stopped first, so that the disposal finds it idle and can pool it directly.
        Stop();
        Dispose();
    } else {
        m_DelayTime = m_PerTime;
    }
}

void Timer::OnFree(bool isManual) {
    // Without a pool, or when not disposed by hand, the timer is retired, and `Start` refuses it
    // from then on.
    if (!isManual || !m_IsUsePool) {
        m_IsRetired = true;
        PoolReset();
    } else if (m_IsPlaying) {
        m_IsRuned = false;  // The next walk of its list returns it to the pool.
    } else if (TimerMgr::HasInstance()) {
        TimerMgr::Instance().TimerToPool(this);
    }
}

void Timer::OnStart() {
    TimerMgr::Instance().AddToPlayerList(&m_TimerNode);
}

void Timer::OnStop() {
    TimerMgr::RemovePlayerList(&m_TimerNode);
}
