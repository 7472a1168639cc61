#pragma once

#include <mutex>
#include <utility>

#include "framework/containers/linked_list.h"
#include "framework/dispose_object.h"
#include "framework/pools/object_pool.h"

class ITimer;
class Timer;

namespace QvHttpClient {

/// A call that waits in a `ThreadMsgList`.
class IThreadMsg {
public:
    virtual ~IThreadMsg() = default;

    virtual ListNode<IThreadMsg>& GetListNode() = 0;
    virtual void DoCallMsg() = 0;
    /// Forgets the call and goes back to its pool.
    virtual void Release() = 0;
};

/// A call with one value. All lists share one pool for each type of value.
template <class T>
class ThreadMsg : public Object, public IThreadMsg {
public:
    static Ref<ThreadMsg> Create() {
        const std::scoped_lock lock(m_PoolLock);
        return m_Pool.GetObject();
    }

    ListNode<IThreadMsg>& GetListNode() override { return m_ListNode; }

    void DoCallMsg() override {
        if (OnMsg) OnMsg(Data);
    }

    void Release() override {
        Data = T();
        OnMsg = nullptr;
        const std::scoped_lock lock(m_PoolLock);
        m_Pool.Store(Share(this));
    }

    T Data{};
    Delegate<void(T)> OnMsg;

private:
    static inline std::mutex m_PoolLock;
    static inline Utils::ObjectPool<ThreadMsg> m_Pool;

    ListNode<IThreadMsg> m_ListNode{this};
};

/// Lets worker threads hand calls to the main thread, which makes one each tick of the unscaled frame timers, the
/// oldest first. Make it and free it on the main thread.
class ThreadMsgList : public DisposeObject {
public:
    ThreadMsgList();
    ~ThreadMsgList() override;

    /// Any thread may call it.
    template <class T>
    void CreateThreadMsg(T data, Delegate<void(std::type_identity_t<T>)> onMsg) {
        const Ref<ThreadMsg<T>> msg = ThreadMsg<T>::Create();
        msg->Data = std::move(data);
        msg->OnMsg = std::move(onMsg);
        Add(*msg);
    }

    /// Drops the calls that wait.
    void ClearMsgList();

protected:
    void OnFree(bool isManual) override;

private:
    void Add(IThreadMsg& msg);
    Ref<IThreadMsg> TakeFirst();
    void OnTimerEvent(Timer& timer, float elapsed);

    std::mutex m_Lock;
    LinkedList<IThreadMsg> m_MsgList;
    Ref<ITimer> m_Timer;
};

}  // namespace QvHttpClient
