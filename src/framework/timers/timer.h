#pragma once

#include "framework/containers/linked_list.h"
#include "framework/dispose_object.h"
#include "platform/core/any.h"
#include "platform/core/signal.h"

class Timer;

/// The handle of a frame timer. A disposed timer soon serves someone else, so forget the handle when disposing it
/// (`DisposeTimer` does both), and that of a one-shot timer when it fires.
class ITimerOnce {
public:
    /// Gets the seconds since the timer was started or last fired.
    using OnTimerEvent = Delegate<void(Timer& timer, float elapsed)>;

    virtual ~ITimerOnce() = default;

    /// Whether the timer runs on the unscaled clock.
    virtual bool IngoreScaleTime() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPlayOnce() const = 0;
    virtual const Any& UserData() const = 0;
    virtual void SetUserData(Any value) = 0;
    /// The period in seconds. A change leaves the running countdown alone.
    virtual float PerTime() const = 0;
    virtual void SetPerTime(float value) = 0;

    virtual void AddListener(OnTimerEvent listener) = 0;
    virtual void ClearAllListener() = 0;
    virtual bool ContainsEvent(const OnTimerEvent& listener) const = 0;
    virtual void RemoveListener(const OnTimerEvent& listener) = 0;

    virtual void Dispose() = 0;
    virtual void Start() = 0;
};

class ITimer : public ITimerOnce {};

/// Disposes the timer, if there is one, and empties the handle.
template <std::derived_from<ITimerOnce> Handle>
void DisposeTimer(Ref<Handle>& handle) {
    if (const Ref<Handle> timer = std::exchange(handle, nullptr)) timer->Dispose();
}

/// Counts a period down by the frames' deltas and calls its listeners when it has run out, once or again and again.
/// It fires at most once a frame and the overshoot is not carried over, so a period of 0 means every frame. A playing
/// timer is held by `TimerMgr`: it goes on until it is stopped or disposed, not just until its handle is dropped.
class Timer : public DisposeObject, public ITimer {
public:
    Timer() = default;
    /// A timer outside the pool. Once disposed, it can never play again.
    Timer(bool isOnce, float delayTime, bool ingoreScaleTime);

    void Init(bool isOnce, float delayTime, bool ingoreScaleTime);

    bool IngoreScaleTime() const override { return m_IngoreScaleTime; }
    bool IsPlaying() const override { return m_IsPlaying; }
    bool IsPlayOnce() const override { return m_IsPlayOnce; }
    const Any& UserData() const override { return m_UserData; }
    void SetUserData(Any value) override { m_UserData = std::move(value); }
    float PerTime() const override { return m_PerTime; }
    void SetPerTime(float value) override { m_PerTime = value; }
    bool IsUsePool() const { return m_IsUsePool; }
    void SetIsUsePool(bool value) { m_IsUsePool = value; }

    void AddListener(OnTimerEvent listener) override { m_EventHandler.Add(std::move(listener)); }
    void ClearAllListener() override { m_EventHandler.Clear(); }
    bool ContainsEvent(const OnTimerEvent& listener) const override { return m_EventHandler.Contains(listener); }
    void RemoveListener(const OnTimerEvent& listener) override { m_EventHandler.Remove(listener); }

    void Dispose() override { DisposeObject::Dispose(true); }
    /// Begins a full period. Nothing for a timer that is playing or disposed.
    void Start() override;
    void Stop();
    void PoolReset();

    /// A listener's exception is logged and ends that firing; the timer and the walk go on.
    void Tick(float delta);

protected:
    void OnFree(bool isManual) override;

private:
    friend class TimerMgr;

    void OnStart();
    void OnStop();

    bool m_IsUsePool = false;
    Signal<Timer&, float> m_EventHandler;
    float m_DelayTime = 0;  ///< Seconds until the next firing.
    bool m_IsPlayOnce = true;
    float m_PerTime = 0;
    Any m_UserData;
    bool m_IsPlaying = false;
    bool m_IngoreScaleTime = false;
    ListNode<Timer> m_TimerNode{this};
    bool m_IsRuned = false;    ///< Set by a firing, and cleared if a listener ends or recycles the timer.
    bool m_IsRetired = false;  ///< Disposed outside the pool.
};
