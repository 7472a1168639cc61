#pragma once

#include <unordered_map>

#include "framework/containers/linked_list.h"
#include "framework/dispose_object.h"
#include "framework/pools/object_pool.h"
#include "framework/timers/timer_mgr.h"
#include "platform/frame/frame_clock.h"

enum class TimeObjState {
    to_None,     ///< Fresh, or in the free pool.
    to_Used,     ///< Handed out.
    to_NotUsed,  ///< Parked under its key.
};

/// The base of what an `ObjectTimePool` keeps.
template <class K>
class ITimePoolObj : public Object {
public:
    virtual K GetHashKey() const = 0;
    /// Runs whenever the object is freed for other keys, or discarded.
    virtual void OnDestroy() {}

    TimeObjState State() const { return m_State; }
    void SetState(TimeObjState value) { m_State = value; }
    /// The real time in seconds at which it was last handed out or parked.
    float UsedTime() const { return m_UsedTime; }
    void SetUsedTime(float value) { m_UsedTime = value; }

    bool IsUsed() const { return m_State == TimeObjState::to_Used; }
    bool IsNotUsed() const { return m_State == TimeObjState::to_NotUsed; }
    bool IsInPool() const { return m_State == TimeObjState::to_None; }

    /// Null once the object has been discarded.
    ListNode<ITimePoolObj>* LinkNode() { return m_IsDiscarded ? nullptr : &m_Node; }

    /// With `isDestroy` the object is discarded, and can never be parked again.
    void Destroy(bool isDestroy) {
        OnDestroy();
        m_State = TimeObjState::to_None;
        m_UsedTime = 0;
        if (isDestroy) m_IsDiscarded = true;
    }

private:
    TimeObjState m_State = TimeObjState::to_None;
    float m_UsedTime = 0;
    ListNode<ITimePoolObj> m_Node{this};
    bool m_IsDiscarded = false;
};

/// A pool with a grace period. A released object is parked under its key, and a request for that key gets the very
/// object back. Each frame, those parked for too long are freed, to serve any key.
template <class K, class T>
class ObjectTimePool : public DisposeObject {
public:
    /// The most objects that are free, parked, and freed by one frame's sweep. A negative number sets no bound.
    ObjectTimePool(int poolMaxCnt, int maxNotUsedCnt, int loopCnt)
        : m_PoolMaxCnt(poolMaxCnt),
          m_LoopCnt(loopCnt),
          m_NotUsedMaxCnt(maxNotUsedCnt),
          m_Timer(TimerMgr::Instance().EveryFrame({this, &ObjectTimePool::OnTick}, true)) {}

    ~ObjectTimePool() override { Dispose(false); }

    /// The object parked under `key`, else a free or new one, which the caller prepares for the key.
    Ref<T> Create(const K& key) {
        if (Ref<T> parked = GetFromNotUsed(key)) return parked;
        Ref<T> obj = m_Pool.GetObject();
        Mark(*obj, TimeObjState::to_Used);
        return obj;
    }

    /// Parks the object. One that was parked under the same key is freed.
    void Destroy(Ref<T> obj) { AddToNotUsedList(obj); }

    bool IsNoDestroy(const K& key) const { return m_NotUsedHashMap.contains(key); }

    /// Hands out the object parked under `key`; null when there is none.
    Ref<T> GetFromNotUsed(const K& key) {
        Ref<T> obj = FindParked(key);
        if (!obj) return nullptr;
        Unpark(*obj);
        Mark(*obj, TimeObjState::to_Used);
        return obj;
    }

    /// Frees the parked objects; with `isClearPool`, discards them and drops the free ones.
    void Clear(bool isClearPool) {
        for (const Ref<Pooled>& parked : m_NotUsedList.Walk()) {
            InPool(std::static_pointer_cast<T>(parked), isClearPool);
        }
        m_NotUsedList.Clear();
        m_NotUsedHashMap.clear();
        if (isClearPool) m_Pool.Clear();
    }

    /// The grace period in seconds of real time.
    float MaxNotUsedTime() const { return m_MaxNotUsedTime; }
    void SetMaxNotUsedTime(float value) { m_MaxNotUsedTime = value; }
    int PoolMaxCnt() const { return m_PoolMaxCnt; }
    int GetPoolCount() const { return m_Pool.Count(); }
    int GetNotUsedListCount() const { return m_NotUsedList.Count(); }

protected:
    void OnFree([[maybe_unused]] bool isManual) override { DisposeTimer(m_Timer); }

private:
    using Pooled = ITimePoolObj<K>;

    static constexpr float DEFAULT_GRACE_SECONDS = 30;

    static float GetCurrentTime() { return FrameClock::RealTime(); }
    static bool IsReached(int bound, int count) { return bound >= 0 && count >= bound; }

    static void Mark(T& obj, TimeObjState state) {
        obj.SetState(state);
        obj.SetUsedTime(GetCurrentTime());
    }

    Ref<T> FindParked(const K& key) const {
        const auto entry = m_NotUsedHashMap.find(key);
        return entry == m_NotUsedHashMap.end() ? nullptr : entry->second;
    }

    void AddToNotUsedList(const Ref<T>& obj) {
        // A second release finds the object parked, or already in the free pool, where it must not stand twice.
        if (!obj || obj->IsNotUsed() || IsFree(obj)) return;
        if (m_NotUsedMaxCnt == 0) {
            InPool(obj, false);
            return;
        }

        InPool(FindParked(obj->GetHashKey()), false);
        if (IsReached(m_NotUsedMaxCnt, m_NotUsedList.Count())) {
            InPool(std::static_pointer_cast<T>(m_NotUsedList.First()), false);
        }
        Mark(*obj, TimeObjState::to_NotUsed);
        if (!obj->LinkNode()) return;
        m_NotUsedList.AddLast(*obj->LinkNode());
        m_NotUsedHashMap[obj->GetHashKey()] = obj;
    }

    bool IsFree(const Ref<T>& obj) const { return obj->IsInPool() && m_Pool.Contains(obj.get()); }

    void Unpark(T& obj) {
        m_NotUsedHashMap.erase(obj.GetHashKey());
        if (obj.LinkNode()) m_NotUsedList.Remove(*obj.LinkNode());
    }

    void OnTick([[maybe_unused]] Timer& timer, [[maybe_unused]] float elapsed) { UpdateNotUsedList(); }

    void UpdateNotUsedList() {
        const float now = GetCurrentTime();
        int freed = 0;
        for (const Ref<Pooled>& parked : m_NotUsedList.Walk()) {
            if (IsReached(m_LoopCnt, freed) || now - parked->UsedTime() < m_MaxNotUsedTime) break;
            InPool(std::static_pointer_cast<T>(parked), false);
            ++freed;
        }
    }

    /// Frees the object, or discards it when asked to or when the free pool is full.
    void InPool(const Ref<T>& obj, bool mustDiscard) {
        if (!obj || obj->IsInPool()) return;
        if (obj->IsNotUsed()) Unpark(*obj);
        const bool discard = mustDiscard || IsReached(m_PoolMaxCnt, m_Pool.Count());
        obj->Destroy(discard);
        if (!discard) m_Pool.Store(obj);
    }

    float m_MaxNotUsedTime = DEFAULT_GRACE_SECONDS;
    std::unordered_map<K, Ref<T>> m_NotUsedHashMap;
    LinkedList<Pooled> m_NotUsedList;  ///< The earliest parked first.
    Utils::ObjectPool<T> m_Pool;
    int m_PoolMaxCnt;
    int m_LoopCnt;
    int m_NotUsedMaxCnt;
    Ref<ITimer> m_Timer;
};
