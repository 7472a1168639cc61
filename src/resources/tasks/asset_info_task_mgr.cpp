/*
 * Maps a bundle record's instance id to a counted node that owns the record's tasks, and steps the
 * lists. The lookups build on `FindTaskListNode`, so a null record comes out as null throughout.
 * Since nodes are shared, a step can finish on a list whose map entry has gone meanwhile.
 */
#include "resources/tasks/asset_info_task_mgr.h"

#include "framework/containers/live_walk.h"
#include "resources/bundles/asset_info.h"

Ref<AssetInfoTaskMgr::Node> AssetInfoTaskMgr::FindTaskListNode(const AssetInfo* asset) const {
    const Ref<Node>* node = asset ? FindValue(mTaskMap, asset->InstanceId()) : nullptr;
    return node ? *node : nullptr;
}

AssetInfoTaskMgr::Tasks* AssetInfoTaskMgr::FindTaskList(const AssetInfo* asset) const {
    const Ref<Node> node = FindTaskListNode(asset);
    return node ? &node->tasks : nullptr;
}

AssetInfoTaskMgr::Tasks* AssetInfoTaskMgr::FindOrCreateTaskList(const AssetInfo* asset) {
    if (asset && !FindTaskListNode(asset)) mTaskMap[asset->InstanceId()] = Make<Node>();
    return FindTaskList(asset);
}

void AssetInfoTaskMgr::ClearTasks(const AssetInfo* asset) {
    const Ref<Node> node = FindTaskListNode(asset);
    if (!node) return;
    // The entry goes and the list is emptied before any `Release`, so code that a release sets off
    // finds no list here.
    mTaskMap.erase(asset->InstanceId());
    for (const Ref<AssetInfoBaseTask>& task : std::exchange(node->tasks, {})) {
        if (task) task->Release();
    }
}

bool AssetInfoTaskMgr::Process(Node* node) {
    if (!node) return true;
    const Ref<Node> held = Share(node);
    WalkForward(node->tasks, [](AssetInfoBaseTask& task) {
        if (task.IsDoing()) task.Process();
    });
    std::erase_if(node->tasks, [](const Ref<AssetInfoBaseTask>& task) { return !task || task->IsDone(); });
    return node->tasks.empty();
}

void AssetInfoTaskMgr::Process() {
    // Over a copy, since a task may clear a list or begin one.
    for (const auto& [id, node] : OrderedMap(mTaskMap)) {
        if (!Process(node.get())) continue;
        // A task may have put a new list under this id, so only the node just stepped is dropped.
        if (const Ref<Node>* listed = FindValue(mTaskMap, id); listed && *listed == node) mTaskMap.erase(id);
    }
}
