/*
 * Carries a scene load to a task result and reports each step to a listener. A direct load ends in
 * the first step; a background one is requested there and polled from then on.
 */
#include "resources/tasks/level_load_task.h"

#include "platform/assets/stores/scene_loader.h"

LevelLoadTask::LevelLoadTask(std::string sceneName, bool isAdd, bool isAsync, Listener onProcess)
    : mSceneName(std::move(sceneName)), mIsAdd(isAdd), mIsAsync(isAsync) {
    if (mSceneName.empty()) {
        TaskFail();
    } else {
        mOnProgress = std::move(onProcess);
    }
}

void LevelLoadTask::Process() {
    if (IsDone()) return;
    const Ref<LevelLoadTask> self = Share(this);  // The scene that goes may be the last to hold this.
    Step();
    // `Step` leaves the task running only with a request in `mOpr`, so it can be read here.
    if (mOnProgress) mOnProgress(IsDoing() ? mOpr->Progress() : IsOk() ? 1.0f : 0.0f, Result());
}

void LevelLoadTask::Step() {
    const SceneLoadMode mode = mIsAdd ? SceneLoadMode::Add : SceneLoadMode::Replace;
    if (!mIsAsync) {
        SceneLoader::Load(mSceneName, mode) ? TaskOk() : TaskFail();
        return;
    }
    if (!mOpr) mOpr = SceneLoader::LoadInBackground(mSceneName, mode);
    if (!mOpr) {
        TaskFail();
    } else if (mOpr->IsDone()) {
        std::exchange(mOpr, nullptr)->Result() ? TaskOk() : TaskFail();
    }
}
