/*
 * Paces queued loads from a timer that ticks every frame. The list gives the order and the hash
 * set refuses duplicates, so both must change together.
 */
#include "resources/queues/loader_node_mgr.h"

#include <limits>

#include "framework/timers/timer_mgr.h"

LoaderNodeMgr::LoaderNodeMgr(float loadDelayTime)
    : m_Timer(TimerMgr::Instance().EveryFrame({this, &LoaderNodeMgr::OnLoaderTime}, /*ingoreScaleTime=*/true)),
      m_LoadDelayTime(loadDelayTime) {}

LoaderNodeMgr::~LoaderNodeMgr() {
    DisposeTimer(m_Timer);
}

void LoaderNodeMgr::AddNode(const std::string& fileName, ResourceCacheType cacheType, TypeId resType, bool isAsync,
                            const Any& callBack) {
    // The type is part of the key, so one name can wait as a texture and as a material.
    if (!m_LoadingHash.insert({fileName, resType}).second) return;
    m_LoadList.AddLast(LoaderNode::Create(fileName, cacheType, resType, isAsync, callBack)->LinkNode());
}

void LoaderNodeMgr::Clear() {
    m_LoadingHash.clear();
    for (const Ref<LoaderNode>& node : m_LoadList.Walk()) {
        m_LoadList.Remove(node->LinkNode());
        node->Destroy();
    }
}

void LoaderNodeMgr::OnLoaderTime([[maybe_unused]] Timer& timer, float delta) {
    const Ref<LoaderNode> node = m_LoadList.First();
    if (!node) {
        m_LastDelayTime = 0;
        return;
    }
    // True for any wait above zero. With a delay of 0.1 and frames of 0.04, the wait falls to
    // 0.06, 0.02 and -0.02, so the third frame starts the next load.
    if (m_LastDelayTime >= std::numeric_limits<float>::denorm_min()) {
        m_LastDelayTime -= delta;
        if (m_LastDelayTime > 0) return;
    }

    // All bookkeeping precedes DoLoad(), so its callback can queue the same request again or call
    // Clear().
    m_LastDelayTime = m_LoadDelayTime;
    m_LoadList.Remove(node->LinkNode());
    m_LoadingHash.erase({node->ResFileName(), node->ResType()});
    node->DoLoad();
    node->Destroy();
}
