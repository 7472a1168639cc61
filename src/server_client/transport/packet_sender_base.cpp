/*
 * Holds the connection weakly, runs the send routine on a pool thread and passes a socket to give
 * up on to the connection, if that still exists.
 */
#include "server_client/transport/packet_sender_base.h"

#include "platform/net/blocking_work.h"
#include "server_client/transport/network_interface_base.h"

namespace Drovik {

PacketSenderBase::PacketSenderBase(NetworkInterfaceBase& networkInterface)
    : _networkInterface(Share(&networkInterface)), m_socket(networkInterface.sock()) {}

void PacketSenderBase::_startSend() {
    // The task owns a reference, so the sender lives until the routine returns.
    BlockingWork::Run([self = Share(this)] { self->_asyncSend(); });
}

void PacketSenderBase::GiveUp() {
    if (const Ref<NetworkInterfaceBase> connection = _networkInterface.lock()) connection->GiveUp(m_socket.get());
}

}  // namespace Drovik
