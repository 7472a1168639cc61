#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/core/bytes.h"
#include "server_client/transport/packet_sender_base.h"

namespace Drovik {

/// What the TCP and WebSocket senders share: a ring that `send` fills and at most one send routine empties. One byte
/// of it always stays free.
class RingSender : public PacketSenderBase {
public:
    ~RingSender() override;

protected:
    explicit RingSender(NetworkInterfaceBase& networkInterface);

    /// Puts the stream into the ring and sees to it that a send routine runs. False, with a log line, without room.
    bool Queue(MemoryStream& stream);

    /// Warns when it is not.
    bool CheckSocketIsOpen() const;

    /// For the send routine: gives the oldest run of bytes to `transmit`, which runs under the lock and tells how many
    /// it took. False when the ring is empty then, and the routine must end.
    template <class Transmit>
    bool SendNext(Transmit transmit) {
        const std::scoped_lock lock(_sendingObj);
        const std::size_t start = _spos % _buffer.size();
        const std::size_t count = std::min<std::size_t>(_wpos - _spos, _buffer.size() - start);
        _spos += transmit(ByteView(_buffer).subspan(start, count));
        _sending = _spos != _wpos;
        return _sending;
    }

private:
    Bytes _buffer;
    std::uint64_t _wpos = 0;  ///< Bytes queued since the ring was last idle.
    std::uint64_t _spos = 0;  ///< Bytes sent since then.
    std::mutex _sendingObj;
    bool _sending = false;
};

}  // namespace Drovik
