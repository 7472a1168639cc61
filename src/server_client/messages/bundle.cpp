#include "server_client/messages/bundle.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/numbers.h"
#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"
#include "platform/text/unicode.h"
#include "server_client/dbg.h"
#include "server_client/messages/message.h"
#include "server_client/transport/network_interface_base.h"

namespace Drovik {

namespace {

constexpr std::size_t LENGTH_OFFSET = sizeof(Message::id);

const ResetHook emptyPool(ResetStage::Platform, [] { Bundle::FreeIdle(); });

}  // namespace

void Bundle::newMessage(const Ref<Message>& descriptor) {
    if (!descriptor) throw std::invalid_argument("Bundle::newMessage: no such message");
    fini(false);
    msgtype = descriptor;
    ++numMessage;
    writeUint16(descriptor->id);
    if (descriptor->IsVariableLength()) {
        writeUint16(0);
        messageLength = 0;
    }
    _curMsgStreamIndex = 0;
}

void Bundle::writeString(std::string_view text) {
    StreamFor(Utf16Length(text) + 1).writeString(text);
}

void Bundle::send(NetworkInterfaceBase* networkInterface) {
    const ScopeExit reclaim([this] { reclaimObject(); });
    fini(true);
    if (networkInterface && networkInterface->valid()) {
        SendStreams(*networkInterface);
    } else {
        Dbg::ERROR_MSG("Bundle::send: networkInterface invalid!");
    }
}

void Bundle::SendStreams(NetworkInterfaceBase& networkInterface) {
    std::size_t first = 0;
    for (const std::size_t end : m_messageEnds) {
        std::size_t next = first;
        while (next < end && networkInterface.send(*streamList.at(next))) {
            ++next;
        }
        if (next != first && next != end) {
            networkInterface.GiveUp(networkInterface.sock().get());
            return;
        }
        first = end;
    }
}

void Bundle::fini(bool issend) {
    if (numMessage > 0 && msgtype) {
        if (m_lostValue || (msgtype->IsVariableLength() && messageLength >= Message::EXTENDED_LENGTH)) {
            DropCurrentMessage();
        } else {
            writeMsgLength();
            FinishStream();
            m_messageEnds.push_back(streamList.size());
        }
    }
    if (issend) {
        numMessage = 0;
        msgtype = nullptr;
    }
    _curMsgStreamIndex = 0;
    m_lostValue = false;
}

void Bundle::writeMsgLength() {
    if (!msgtype || !msgtype->IsVariableLength()) return;
    MemoryStream& first = _curMsgStreamIndex > 0 ? *streamList.at(streamList.size() - _curMsgStreamIndex) : *stream;
    first.data().at(LENGTH_OFFSET) = static_cast<std::uint8_t>(messageLength);
    first.data().at(LENGTH_OFFSET + 1) = static_cast<std::uint8_t>(messageLength >> 8);
}

void Bundle::checkStream(int size) {
    if (std::cmp_less(stream->space(), size)) {
        FinishStream();
        ++_curMsgStreamIndex;
        m_lostValue |= std::cmp_less(stream->space(), size);
    }
    messageLength = WrappingAdd(messageLength, size);
}

void Bundle::clear() {
    for (const Ref<MemoryStream>& finished : streamList) {
        if (finished != stream) finished->reclaimObject();
    }
    streamList.clear();
    m_messageEnds.clear();
    if (!stream) stream = MemoryStream::createObject();
    stream->clear();
    numMessage = messageLength = _curMsgStreamIndex = 0;
    m_lostValue = false;
    msgtype = nullptr;
}

void Bundle::reclaimObject() {
    clear();
    ObjectPool::reclaimObject(Share(this));
}

MemoryStream& Bundle::StreamFor(std::size_t size) {
    checkStream(static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
    return *stream;
}

void Bundle::FinishStream() {
    streamList.push_back(std::exchange(stream, MemoryStream::createObject()));
}

void Bundle::DropCurrentMessage() {
    Dbg::ERROR_MSG(fmt::format("Bundle::fini: {} is too long to send, dropped!", msgtype->name));
    streamList.resize(streamList.size() - std::min<std::size_t>(_curMsgStreamIndex, streamList.size()));
    stream->clear();
}

}  // namespace Drovik
