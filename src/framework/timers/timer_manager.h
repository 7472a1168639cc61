#pragma once

#include "framework/singleton_static.h"
#include "framework/timers/inner_timer.h"

/// A millisecond timer service. Neither of the two applies the game speed.
class ITimerManager {
public:
    virtual ~ITimerManager() = default;
    virtual InnerTimer& GetInnerTimer() = 0;
};

/// The views' timers, on the frame clock: they run on while the battle is paused.
class TimerManager : public SingletonStatic<TimerManager>, public ITimerManager {
public:
    InnerTimer& GetInnerTimer() override { return inner; }

private:
    InnerTimer inner;
};

/// The battle's timers. While it is paused their clock stands still, but frame tasks go on counting.
class GameTimerManager : public SingletonStatic<GameTimerManager>, public ITimerManager {
public:
    InnerTimer& GetInnerTimer() override { return inner; }

private:
    InnerTimer inner;
};

/// The front door of both services; `InnerTimer` says what each operation does. The forms without `loop` run once:
/// `InnerTimerHelper::AddTimer(GameTimerManager::Instance(), 2000, {this, &Map::HideEffect}, this)`.
class InnerTimerHelper {
public:
    static void Update(ITimerManager& service, float deltaTime);

    static int AddTimer(ITimerManager& service, int time, TimerAction action, Object* owner);
    static int AddTimer(ITimerManager& service, int time, int loop, TimerAction action, Object* owner);
    static void RemoveTimer(ITimerManager& service, int id, bool bInvoke);
    static void RemoveTimerByRef(ITimerManager& service, int& id, bool bInvoke);
    static void RemoveAllTimer(ITimerManager& service);

    static int AddFrameTask(ITimerManager& service, int intervalFrame, TimerAction action, Object* owner);
    static int AddFrameTask(ITimerManager& service, int intervalFrame, int loop, TimerAction action, Object* owner);
    static void RemoveFrameTask(ITimerManager& service, int id, bool bInvoke);
    static void RemoveFrameTasksByObject(ITimerManager& service, const Object* owner);
    static void RemoveAllAsyncTask(ITimerManager& service);
};
