#pragma once

#include <string>
#include <unordered_set>

#include "resources/bundles/async_load_key.h"
#include "resources/queues/loader_node.h"

class ITimer;
class Timer;

/// A queue that spreads loads over time: it starts at most one in a frame, the oldest first, and waits between two
/// starts. It runs for as long as it is held.
class LoaderNodeMgr : public Object {
public:
    /// `loadDelayTime` is in unscaled seconds.
    explicit LoaderNodeMgr(float loadDelayTime);
    ~LoaderNodeMgr() override;

    /// See `LoaderNode`. While a request of that name and type waits, another is dropped and never calls back.
    void AddNode(const std::string& fileName, ResourceCacheType cacheType, TypeId resType, bool isAsync,
                 const Any& callBack = nullptr);
    /// Drops the waiting requests without calling back.
    void Clear();

private:
    void OnLoaderTime(Timer& timer, float delta);

    LinkedList<LoaderNode> m_LoadList;
    std::unordered_set<AsyncLoadKey, StructComparser<AsyncLoadKey>> m_LoadingHash;  ///< The waiting requests.
    Ref<ITimer> m_Timer;
    float m_LoadDelayTime;
    float m_LastDelayTime = 0;  ///< Seconds until the next start.
};
