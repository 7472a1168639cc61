/*
 * Copies outgoing streams whole into a ring and starts a send routine when none is at work.
 * `Queue` adds at `_wpos` and `SendNext` takes from `_spos`, both under `_sendingObj`. The two
 * positions count bytes and run past the ring's size, so their difference is the fill and the
 * remainder gives the place.
 */
#include "server_client/transport/ring_sender.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "server_client/dbg.h"
#include "server_client/drovik_args.h"
#include "server_client/messages/memory_stream.h"

namespace Drovik {

RingSender::RingSender(NetworkInterfaceBase& networkInterface)
    : PacketSenderBase(networkInterface), _buffer(RingSize(DrovikArgs::TCP_SEND_BUFFER_MAX)) {}

RingSender::~RingSender() {
    LogDestruction("PacketSenderTCP::~PacketSenderTCP(), destroyed!");
}

bool RingSender::Queue(MemoryStream& stream) {
    const ByteView bytes = stream.Readable();
    if (bytes.empty()) return true;

    std::unique_lock lock(_sendingObj);
    if (!_sending && _wpos == _spos) _wpos = _spos = 0;
    const std::size_t space = _buffer.size() - (_wpos - _spos) - 1;
    if (bytes.size() > space) {
        const std::string refusal = fmt::format(
            "PacketSenderTCP::send(): no space, Please adjust 'SEND_BUFFER_MAX'! data({}) > space({}), wpos={}, "
            "spos={}",
            bytes.size(), space, _wpos, _spos);
        lock.unlock();
        Dbg::ERROR_MSG(refusal);
        return false;
    }

    // With size 8, `_wpos` 6 and 5 bytes, 2 go to places 6 and 7 and 3 to the start.
    const std::size_t start = _wpos % _buffer.size();
    const std::size_t beforeEnd = std::min(bytes.size(), _buffer.size() - start);
    std::ranges::copy(bytes.first(beforeEnd), _buffer.begin() + start);
    std::ranges::copy(bytes.subspan(beforeEnd), _buffer.begin());
    _wpos += bytes.size();

    // `SendNext` clears `_sending` under the same lock, so new bytes are either seen by the
    // running routine or start another one.
    const bool wasIdle = !std::exchange(_sending, true);
    lock.unlock();
    if (wasIdle) _startSend();
    return true;
}

bool RingSender::CheckSocketIsOpen() const {
    if (!_networkInterface.expired() && m_socket->IsOpen()) return true;
    Dbg::WARNING_MSG("PacketSenderTCP::_asyncSend(): network interface invalid!");
    return false;
}

}  // namespace Drovik
