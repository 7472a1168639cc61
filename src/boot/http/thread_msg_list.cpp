/*
 * Queues calls under a lock and makes at most one of them per timer tick, so ten waiting calls
 * need ten ticks. A message is taken out before it runs, so the lock is free during the handler,
 * and the handler may queue further calls itself.
 */
#include "boot/http/thread_msg_list.h"

#include "framework/timers/timer_mgr.h"
#include "platform/core/scope_exit.h"

namespace QvHttpClient {

ThreadMsgList::ThreadMsgList() {
    m_Timer = TimerMgr::Instance().EveryFrame({this, &ThreadMsgList::OnTimerEvent}, true);
}

ThreadMsgList::~ThreadMsgList() {
    Dispose(false);
}

void ThreadMsgList::ClearMsgList() {
    while (const Ref<IThreadMsg> msg = TakeFirst()) {
        msg->Release();
    }
}

void ThreadMsgList::OnFree([[maybe_unused]] bool isManual) {
    DisposeTimer(m_Timer);
    ClearMsgList();
}

void ThreadMsgList::Add(IThreadMsg& msg) {
    const std::scoped_lock lock(m_Lock);
    m_MsgList.AddLast(msg.GetListNode());
}

Ref<IThreadMsg> ThreadMsgList::TakeFirst() {
    const std::scoped_lock lock(m_Lock);
    const Ref<IThreadMsg> msg = m_MsgList.First();
    if (msg) m_MsgList.Remove(msg->GetListNode());
    return msg;
}

void ThreadMsgList::OnTimerEvent([[maybe_unused]] Timer& timer, [[maybe_unused]] float elapsed) {
    const Ref<IThreadMsg> msg = TakeFirst();
    if (!msg) return;
    // The message goes back to its pool even when the handler throws.
    const ScopeExit release([&] { msg->Release(); });
    msg->DoCallMsg();
}

}  // namespace QvHttpClient
