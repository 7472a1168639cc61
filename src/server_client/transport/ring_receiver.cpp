/*
 * Passes received bytes from a writing thread to a reading one through a ring. The writer asks
 * `WaitForSpace` for room at `_wpos`, while `EmptyRing` hands the bytes on and then moves `_rpos`.
 * Neither side here moves the other's position, so two atomics do instead of a lock.
 */
#include "server_client/transport/ring_receiver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "platform/core/scope_exit.h"
#include "platform/net/blocking_work.h"
#include "server_client/dbg.h"
#include "server_client/drovik_args.h"
#include "server_client/messages/message_reader.h"

namespace Drovik {

namespace {

constexpr int MOST_RETRIES = 1000;
constexpr std::chrono::milliseconds RETRY_PAUSE(5);

}  // namespace

RingReceiver::RingReceiver(NetworkInterfaceBase& networkInterface)
    : PacketReceiverBase(networkInterface, Make<MessageReaderTCP>()),
      _buffer(RingSize(DrovikArgs::TCP_RECV_BUFFER_MAX)) {}

RingReceiver::~RingReceiver() {
    LogDestruction("PacketReceiverTCP::~PacketReceiverTCP(), destroyed!");
}

bool RingReceiver::CheckSocketIsOpen() const {
    if (!_networkInterface.expired() && m_socket->IsOpen()) return true;
    Dbg::WARNING_MSG("PacketReceiverTCP::_asyncReceive(): network interface invalid!");
    return false;
}

int RingReceiver::WaitForSpace() {
    for (int retries = 0;; ++retries) {
        if (const int space = _free()) return space;
        if (!m_socket->IsOpen() || BlockingWork::StopToken().stop_requested()) return 0;
        if (retries > MOST_RETRIES) break;
        // The first retry comes at once. Retries 1 to 1000 pause 5 ms each, 5 s in all.
        if (retries == 0) continue;
        Dbg::WARNING_MSG(fmt::format(
            "PacketReceiverTCP::_asyncReceive(): waiting for space, Please adjust 'RECV_BUFFER_MAX'! retries={}",
            retries));
        std::this_thread::sleep_for(RETRY_PAUSE);
    }
    Dbg::ERROR_MSG("PacketReceiverTCP::_asyncReceive(): no space!");
    GiveUp();
    return 0;
}

// Counts only the unbroken run from `_wpos`. With size 8, `_wpos` 8 and `_rpos` 3 the writer wraps
// to 0 and gets 3 - 0 - 1 = 2 bytes. With `_rpos` 0 it must not wrap, or the full ring would look
// empty.
int RingReceiver::_free() {
    const int size = static_cast<int>(_buffer.size());
    const int read = _rpos;
    if (_wpos == size) {
        if (read == 0) return 0;
        _wpos = 0;
    }
    return _wpos < read ? read - _wpos - 1 : size - _wpos;
}

// The writer may reuse bytes once `_rpos` moves, so it moves only after `HandOn`. With size 8,
// read 6 and written 2, bytes 6 and 7 go first, then 0 and 1.
void RingReceiver::EmptyRing() {
    const int written = _wpos;
    int read = _rpos;
    const ScopeExit release([&] { _rpos = written; });  // Also after an error, so that nothing is delivered twice.
    if (written < read) {
        if (read < std::ssize(_buffer)) HandOn(_buffer, read, _buffer.size() - read);
        read = 0;
    }
    if (read < written) HandOn(_buffer, read, written - read);
}

}  // namespace Drovik
