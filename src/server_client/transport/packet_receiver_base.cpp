/*
 * Ties a receiver to one socket and passes its bytes to the message reader, through the filter if
 * there is one. The connection is held weakly, so a receiver does not keep it alive.
 */
#include "server_client/transport/packet_receiver_base.h"

#include "platform/net/blocking_work.h"
#include "server_client/cipher/encryption_filter.h"
#include "server_client/messages/message_reader.h"
#include "server_client/transport/network_interface_base.h"

namespace Drovik {

PacketReceiverBase::PacketReceiverBase(NetworkInterfaceBase& networkInterface,
                                       const Ref<MessageReaderBase>& messageReader)
    : _messageReader(messageReader), _networkInterface(Share(&networkInterface)), m_socket(networkInterface.sock()) {}

void PacketReceiverBase::startRecv() {
    // The captured reference keeps the receiver alive until the worker ends.
    BlockingWork::Run([self = Share(this)] { self->_asyncReceive(); });
}

void PacketReceiverBase::HandOn(Bytes& buffer, std::uint32_t start, std::uint32_t count) {
    const Ref<NetworkInterfaceBase> connection = _networkInterface.lock();
    // After a reconnect the connection has another socket, and bytes from the old one must not be
    // handed on.
    if (m_framingLost || !connection || connection->sock() != m_socket) return;
    try {
        if (const Ref<EncryptionFilter> filter = connection->fileter()) {
            filter->recv(*_messageReader, buffer, start, count);
        } else {
            _messageReader->process(buffer, start, count);
        }
    } catch (...) {
        m_framingLost = true;
        GiveUp();
        throw;
    }
}

void PacketReceiverBase::GiveUp() {
    // Names this receiver's own socket, so a late call cannot end a newer connection.
    if (const Ref<NetworkInterfaceBase> connection = _networkInterface.lock()) connection->GiveUp(m_socket.get());
}

}  // namespace Drovik
