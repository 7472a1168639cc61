/*
 * Forwards each call to the `InnerTimer` of the service it is given and keeps no state of its own.
 * Each service numbers its tasks separately, so an id means something only to the service that
 * gave it out.
 */
#include "framework/timers/timer_manager.h"

#include <utility>

void InnerTimerHelper::Update(ITimerManager& service, float deltaTime) {
    service.GetInnerTimer().Update(deltaTime);
}

int InnerTimerHelper::AddTimer(ITimerManager& service, int time, TimerAction action, Object* owner) {
    // The 1 makes it a single run.
    return service.GetInnerTimer().AddTimer(time, 1, std::move(action), owner);
}

int InnerTimerHelper::AddTimer(ITimerManager& service, int time, int loop, TimerAction action, Object* owner) {
    return service.GetInnerTimer().AddTimer(time, loop, std::move(action), owner);
}

void InnerTimerHelper::RemoveTimer(ITimerManager& service, int id, bool bInvoke) {
    service.GetInnerTimer().RemoveTimer(id, bInvoke);
}

void InnerTimerHelper::RemoveTimerByRef(ITimerManager& service, int& id, bool bInvoke) {
    // The variable itself is passed on, so the caller's id is zeroed before any callback runs.
    service.GetInnerTimer().RemoveTimerByRef(id, bInvoke);
}

void InnerTimerHelper::RemoveAllTimer(ITimerManager& service) {
    // Drops the timers of every owner in this service, while its frame tasks stay.
    service.GetInnerTimer().RemoveAllTimer();
}

int InnerTimerHelper::AddFrameTask(ITimerManager& service, int intervalFrame, TimerAction action, Object* owner) {
    return service.GetInnerTimer().AddFrameTask(intervalFrame, 1, std::move(action), owner);
}

int InnerTimerHelper::AddFrameTask(ITimerManager& service, int intervalFrame, int loop, TimerAction action,
                                   Object* owner) {
    return service.GetInnerTimer().AddFrameTask(intervalFrame, loop, std::move(action), owner);
}

void InnerTimerHelper::RemoveFrameTask(ITimerManager& service, int id, bool bInvoke) {
    // Timers and frame tasks are recorded apart, so a timer's id removes nothing here.
    service.GetInnerTimer().RemoveFrameTask(id, bInvoke);
}

void InnerTimerHelper::RemoveFrameTasksByObject(ITimerManager& service, const Object* owner) {
    // Removes the owner's frame tasks without running them and leaves its timers pending.
    service.GetInnerTimer().RemoveFrameTasksByObject(owner);
}

void InnerTimerHelper::RemoveAllAsyncTask(ITimerManager& service) {
    service.GetInnerTimer().RemoveAllAsyncTask();
}
