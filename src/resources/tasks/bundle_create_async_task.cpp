/*
 * Runs a bundle open as a pooled task: `Create` fills in a task from the pool, `StartLoad` makes
 * the request, and `Process` polls it until there is a bundle or a failure. `Release` resets the
 * fields before pooling the task, so its next user finds no old listener or bundle.
 */
#include "resources/tasks/bundle_create_async_task.h"

#include "platform/assets/stores/bundle.h"
#include "resources/tasks/www_file_load_task.h"

Ref<BundleCreateAsyncTask> BundleCreateAsyncTask::Create(const std::string& createFileName, int priority) {
    if (createFileName.empty()) return nullptr;
    Ref<BundleCreateAsyncTask> task = TakeFromPool();
    task->m_FileName = createFileName;
    task->m_Priority = priority;
    return task;
}

Ref<BundleCreateAsyncTask> BundleCreateAsyncTask::LoadFileAtStreamingAssetsPath(const std::string& fileName,
                                                                                bool usePlatform, int priority) {
    // The `true` asks for the root that bundles are opened under, on Android the package file plus
    // "!assets".
    return Create(WWWFileLoadTask::GetStreamingAssetsPath(usePlatform, true) + "/" + fileName, priority);
}

BundleCreateAsyncTask::BundleCreateAsyncTask(std::string createFileName, int priority)
    : m_FileName(std::move(createFileName)), m_Priority(priority) {
    if (m_FileName.empty()) TaskFail();
}

void BundleCreateAsyncTask::StartLoad() {
    if (m_Req) return;
    m_Req = Bundle::OpenInBackground(m_FileName);
    m_Req->SetPriority(m_Priority);
}

void BundleCreateAsyncTask::Process() {
    if (!m_Req) {
        TaskFail();
    } else if (!m_Req->IsDone()) {
        m_Progress = m_Req->Progress();
    } else {
        m_Bundle = std::exchange(m_Req, nullptr)->GetBundle();
        // A failed open keeps the progress last polled, say 0.4.
        if (m_Bundle) m_Progress = 1;
        m_Bundle ? TaskOk() : TaskFail();
    }
    if (m_OnProcess) m_OnProcess(*this);
}

void BundleCreateAsyncTask::Release() {
    ItemPoolReset();
    InPool();
}

void BundleCreateAsyncTask::ItemPoolReset() {
    ResetForReuse();
    m_OnProcess = nullptr;
    m_FileName.clear();
    m_Priority = 0;
    m_Req = nullptr;
    m_Progress = 0;
    m_Bundle = nullptr;
}
