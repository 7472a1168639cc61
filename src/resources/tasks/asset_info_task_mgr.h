#pragma once

#include <string>
#include <vector>

#include "framework/tasks/task.h"
#include "platform/core/ordered_map.h"
#include "resources/resource_loader.h"

class AssetInfo;

/// A task that belongs to one bundle record.
class AssetInfoBaseTask : public ITask {
public:
    explicit AssetInfoBaseTask(Ref<AssetInfo> asset) : mAsset(std::move(asset)) {}

    const Ref<AssetInfo>& GetAsset() const { return mAsset; }
    bool IsMustDone() const { return mIsMustDone; }
    void SetIsMustDone(bool value) { mIsMustDone = value; }

private:
    Ref<AssetInfo> mAsset;
    bool mIsMustDone = false;
};

/// Holds a place in a record's list: it does no work, and never ends by itself.
class AssetLoadTask : public AssetInfoBaseTask {
public:
    using AssetInfoBaseTask::AssetInfoBaseTask;

    void Process() override {}
};

/// Keeps a list of tasks for each bundle record, and steps all tasks side by side.
class AssetInfoTaskMgr : public Object {
public:
    /// One record's tasks.
    class Node : public Object {
    public:
        std::vector<Ref<AssetInfoBaseTask>> tasks;
    };
    using Tasks = std::vector<Ref<AssetInfoBaseTask>>;

    /// All three give null for no record. A list is good until it is cleared, or a step leaves it empty.
    Ref<Node> FindTaskListNode(const AssetInfo* asset) const;
    Tasks* FindTaskList(const AssetInfo* asset) const;
    Tasks* FindOrCreateTaskList(const AssetInfo* asset);

    /// Releases the record's tasks.
    void ClearTasks(const AssetInfo* asset);

    /// Steps each running task once and drops those that have ended. True when none is left.
    static bool Process(Node* node);
    /// Steps every list, the oldest first, and drops those that are left empty.
    void Process();

    /// Both do nothing: objects are loaded through `AssetLoader`, which needs no task for it.
    template <class T>
    void AddAssetObjLoadTask(const std::string&, ResourceCacheType, Delegate<void(const Ref<T>&)>) {}
    template <class T>
    void AddAssetObjLoadAsyncTask(const std::string&, ResourceCacheType, LoadProgress<T>) {}

private:
    OrderedMap<ObjectId, Ref<Node>> mTaskMap;  ///< By record.
};
