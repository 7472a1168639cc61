#pragma once

#include "framework/singleton_static.h"
#include "framework/timers/timer.h"
#include "platform/core/ordered_map.h"
#include "resources/async_operation_item.h"

/// Turns the stores' background operations into callbacks. Each has a frame timer that calls its callbacks on every
/// tick while it runs, and once more when it is done. Of those that end in one frame, the last registered reports
/// first.
class AsyncOperationMgr : public SingletonStatic<AsyncOperationMgr> {
public:
    /// Never calls back from inside. An operation that is registered already keeps its item, which gains the callback;
    /// null if that item is of another kind. The item is good until its last callback has run.
    template <class T, class U = Any>
    Ref<AsyncOperationItem<T, U>> AddAsyncOperation(const Ref<T>& opt, OperationCallback<T> onProcess) {
        if (opt && !FindTimer(opt.get())) Register(AsyncOperationItem<T, U>::Create(opt));
        const Ref<AsyncOperationItem<T, U>> item = FindItem<T, U>(opt.get());
        if (item) item->AddOnProcess(std::move(onProcess));
        return item;
    }

    /// Null when the operation is not registered, or with an item of another kind.
    template <class T, class U = Any>
    Ref<AsyncOperationItem<T, U>> FindItem(const T* opt) const {
        return GetAsyncOptionTimerOprItem<T, U>(FindTimer(opt));
    }

    template <class T, class U = Any>
    static Ref<AsyncOperationItem<T, U>> GetAsyncOptionTimerOprItem(const ITimer* timer) {
        return As<AsyncOperationItem<T, U>>(ItemOf(timer));
    }
    static Ref<BackgroundOperation> GetAsyncOptionTimerOpr(const ITimer* timer);

    /// Also releases the item.
    void RemoveAsyncOperation(IAsyncOperationItem* item);
    /// Leaves the item alone, so a callback may remove its own operation.
    void RemoveAsyncOperation(const BackgroundOperation* opt);

    /// Forgets every operation without a last callback.
    void Clear();

    void UnInit() override { Clear(); }

private:
    static Ref<IAsyncOperationItem> ItemOf(const ITimer* timer);
    ITimer* FindTimer(const BackgroundOperation* opt) const;
    void Register(const Ref<IAsyncOperationItem>& item);
    void OnTimerEvent(Timer& timer, float elapsed);

    OrderedMap<ObjectId, Ref<ITimer>> mDic;  ///< By operation. Each timer carries its item as user data.
};
