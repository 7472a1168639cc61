#pragma once

#include <cstdint>

#include "platform/core/any.h"
#include "platform/core/signal.h"

class TaskList;

/// Work that is polled until it has a result: 0 while it runs, 1 for success, -1 for failure. It may wait in several
/// lists, but only the one that owns it polls, reports and releases it.
class ITask : public Object {
public:
    int Result() const { return mResult; }
    void SetResult(int value) { mResult = value; }
    bool IsDone() const { return mResult != 0; }
    bool IsDoing() const { return mResult == 0; }
    bool IsOk() const { return mResult > 0; }
    bool IsFail() const { return mResult < 0; }
    void TaskOk() { mResult = 1; }
    void TaskFail() { mResult = -1; }

    const Signal<ITask&>& OnResult() const { return mOnResult; }
    void SetOnResult(Signal<ITask&> value) { mOnResult = std::move(value); }
    void AddResultEvent(Delegate<void(ITask&)> listener) { mOnResult.Add(std::move(listener)); }

    const Any& UserData() const { return mUserData; }
    void SetUserData(Any value) { mUserData = std::move(value); }

    Ref<TaskList> Owner() const { return mOwner.lock(); }
    void SetOwner(const Ref<TaskList>& value) { mOwner = value; }

    /// Tells the uses of a pooled task apart.
    std::uint32_t Generation() const { return mGeneration; }

    /// Advances the work by one step, and sets the result when it has finished.
    virtual void Process() = 0;
    /// Gives back what the task holds; a pooled task goes back to its pool.
    virtual void Release() {}

protected:
    /// Makes a pooled task as good as new. The lists that still hold it then count it as gone, so that none of them
    /// waits for, reports or releases its next use.
    void ResetForReuse();

private:
    Signal<ITask&> mOnResult;
    Any mUserData;
    int mResult = 0;
    Weak<TaskList> mOwner;
    std::uint32_t mGeneration = 0;
};
