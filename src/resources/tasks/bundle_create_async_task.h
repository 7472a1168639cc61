#pragma once

#include <string>

#include "framework/tasks/task.h"
#include "resources/class_pool.h"

class Bundle;
class BundleRequest;

/// Opens one bundle file in the background. It fails unless `StartLoad` comes before its first step.
class BundleCreateAsyncTask : public ITask, public ClassPool<BundleCreateAsyncTask> {
public:
    using Listener = Delegate<void(BundleCreateAsyncTask&)>;

    /// Null for an empty name.
    static Ref<BundleCreateAsyncTask> Create(const std::string& createFileName, int priority);
    static Ref<BundleCreateAsyncTask> LoadFileAtStreamingAssetsPath(const std::string& fileName, bool usePlatform,
                                                                    int priority);

    BundleCreateAsyncTask() = default;
    /// With an empty name it has failed already.
    BundleCreateAsyncTask(std::string createFileName, int priority);

    /// Nothing for a task that is under way.
    void StartLoad();
    void Process() override;
    /// The store still finishes the open, and then frees the bundle unless it was taken.
    void Release() override;

    /// Null until the task has succeeded.
    const Ref<Bundle>& GetBundle() const { return m_Bundle; }
    float Progress() const { return m_Progress; }
    const std::string& FileName() const { return m_FileName; }
    /// Called at the end of every step.
    const Listener& OnProcess() const { return m_OnProcess; }
    void SetOnProcess(Listener value) { m_OnProcess = std::move(value); }

private:
    void ItemPoolReset();

    Listener m_OnProcess;
    std::string m_FileName;
    int m_Priority = 0;
    Ref<BundleRequest> m_Req;
    float m_Progress = 0;
    Ref<Bundle> m_Bundle;
};
