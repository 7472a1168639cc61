/*
 * Polls each registered operation from a frame timer of its own, and drops both once the operation
 * is done. The map lists only timers, so a lookup goes from the operation's id to its timer, and
 * from there to the item in the timer's user data.
 */
#include "resources/async_operation_mgr.h"

#include "framework/timers/timer_mgr.h"

Ref<BackgroundOperation> AsyncOperationMgr::GetAsyncOptionTimerOpr(const ITimer* timer) {
    const Ref<IAsyncOperationItem> item = ItemOf(timer);
    return item ? item->GetOperation() : nullptr;
}

void AsyncOperationMgr::RemoveAsyncOperation(IAsyncOperationItem* item) {
    if (!item) return;
    const Ref<BackgroundOperation> opt = item->GetOperation();
    const Ref<IAsyncOperationItem> held = Share(item);
    // The operation may by now be listed with another item, whose timer has to keep running.
    if (ItemOf(FindTimer(opt.get())) == held) RemoveAsyncOperation(opt.get());
    item->Release();
}

void AsyncOperationMgr::RemoveAsyncOperation(const BackgroundOperation* opt) {
    // Held here, because erasing the entry may drop the last reference to the timer.
    if (const Ref<ITimer> timer = Share(FindTimer(opt))) {
        mDic.erase(opt->InstanceId());
        timer->Dispose();
    }
}

void AsyncOperationMgr::Clear() {
    // The map is emptied first, so a release that calls back in finds nothing listed and cannot
    // upset the loop.
    for (const auto& [id, timer] : std::exchange(mDic, {})) {
        if (const Ref<IAsyncOperationItem> item = ItemOf(timer.get())) item->Release();
        timer->Dispose();
    }
}

Ref<IAsyncOperationItem> AsyncOperationMgr::ItemOf(const ITimer* timer) {
    return timer ? timer->UserData().AsObject<IAsyncOperationItem>() : nullptr;
}

ITimer* AsyncOperationMgr::FindTimer(const BackgroundOperation* opt) const {
    const Ref<ITimer>* timer = opt ? FindValue(mDic, opt->InstanceId()) : nullptr;
    return timer ? timer->get() : nullptr;
}

void AsyncOperationMgr::Register(const Ref<IAsyncOperationItem>& item) {
    const Ref<ITimer> timer = TimerMgr::Instance().EveryFrame({this, &AsyncOperationMgr::OnTimerEvent}, false);
    timer->SetUserData(item);
    mDic[item->GetOperation()->InstanceId()] = timer;
}

void AsyncOperationMgr::OnTimerEvent(Timer& timer, [[maybe_unused]] float elapsed) {
    const Ref<IAsyncOperationItem> item = ItemOf(&timer);
    if (!item || !item->GetOperation()) {
        // Released behind the manager's back. The timer will serve someone else, so it must not stay listed.
        const auto entry = std::ranges::find(mDic, &timer, [](const auto& listed) { return listed.second.get(); });
        if (entry != mDic.end()) mDic.erase(entry);
        timer.Dispose();
        return;
    }
    item->Process();
    // A callback that released the item has also reset its done flag, so the item is not released
    // twice.
    if (item->GetIsDone()) RemoveAsyncOperation(item.get());
}
