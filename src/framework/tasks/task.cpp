/*
 * Clears a pooled task and moves its generation on, which makes older list entries stale.
 */
#include "framework/tasks/task.h"

void ITask::ResetForReuse() {
    ++mGeneration;
    mResult = 0;
    mOwner.reset();
    mOnResult.Clear();
    mUserData = nullptr;
}
