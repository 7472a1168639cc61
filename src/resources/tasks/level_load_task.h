#pragma once

#include <string>

#include "framework/tasks/task.h"

class SceneRequest;

/// Loads a scene by name, at once in its first step or in the background.
class LevelLoadTask : public ITask {
public:
    /// Called after every step. `state` is the task's result: 0 running, 1 loaded, -1 failed.
    using Listener = Delegate<void(float progress, int state)>;

    /// With an empty name it has failed already. `isAdd` keeps the scenes that are loaded.
    LevelLoadTask(std::string sceneName, bool isAdd, bool isAsync, Listener onProcess);

    const std::string& SceneName() const { return mSceneName; }

    void Process() override;

private:
    void Step();

    std::string mSceneName;
    bool mIsAdd;
    bool mIsAsync;
    Ref<SceneRequest> mOpr;
    Listener mOnProgress;
};
