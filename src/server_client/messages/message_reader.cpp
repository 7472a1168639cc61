/*
 * Runs a state machine over incoming bytes: an id, then a length if the kind needs one, then the
 * body. `process` fills the stream until `expectSize` reaches 0, `EndField` acts on the finished
 * field, and `Expect` sets up the next. All progress is kept in members, so a field may be split
 * over several calls.
 */
#include "server_client/messages/message_reader.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/scope_exit.h"
#include "server_client/messages/messages.h"

namespace Drovik {

void MessageReaderTCP::process(ByteView data, std::uint32_t offset, std::uint32_t length) {
    while (length > 0) {
        const std::uint32_t taken = std::min(length, expectSize);
        stream->append(data, offset, taken);
        offset += taken;
        length -= taken;
        expectSize -= taken;
        if (expectSize == 0) EndField();
    }
}

Ref<Message> MessageReaderTCP::FindMessage(std::uint16_t id) const {
    const Ref<Message>* descriptor = FindValue(Messages::clientMessages, id);
    return descriptor ? *descriptor : nullptr;
}

void MessageReaderTCP::Dispatch(Message& descriptor, MemoryStream& body) {
    descriptor.handleMessageBridge(body);
}

void MessageReaderTCP::EndField() {
    switch (state) {
        case READ_STATE::READ_STATE_MSGID: return BeginMessage();
        case READ_STATE::READ_STATE_MSGLEN:
            // A length of up to 0xFFFE is used as it is; 0xFFFF means that four more bytes hold
            // the real one.
            msglen = stream->readUint16();
            if (msglen != Message::EXTENDED_LENGTH) return BeginBody(msglen);
            return Expect(READ_STATE::READ_STATE_MSGLEN_EX, sizeof(std::uint32_t));
        case READ_STATE::READ_STATE_MSGLEN_EX: return BeginBody(stream->readUint32());
        case READ_STATE::READ_STATE_BODY: return EndMessage();
    }
}

void MessageReaderTCP::BeginMessage() {
    msgid = stream->readUint16();
    const Ref<Message> descriptor = CurrentMessage();
    descriptor->IsVariableLength() ? Expect(READ_STATE::READ_STATE_MSGLEN, sizeof msglen)
                                   : BeginBody(descriptor->msglen);
}

void MessageReaderTCP::BeginBody(std::uint32_t size) {
    Expect(READ_STATE::READ_STATE_BODY, size);
    // No byte will come to finish an empty body, so without this the message would wait for the
    // next input.
    if (size == 0) EndMessage();
}

void MessageReaderTCP::EndMessage() {
    // Runs even when the handler throws, and drops whatever the handler left unread.
    const ScopeExit awaitNext([this] { Expect(READ_STATE::READ_STATE_MSGID, sizeof msgid); });
    Dispatch(*CurrentMessage(), *stream);
}

void MessageReaderTCP::Expect(READ_STATE next, std::uint32_t size) {
    stream->clear();
    state = next;
    expectSize = size;
}

Ref<Message> MessageReaderTCP::CurrentMessage() {
    if (Ref<Message> descriptor = FindMessage(msgid)) return descriptor;
    // Done before the throw, so that the next `process` call starts with an id.
    Expect(READ_STATE::READ_STATE_MSGID, sizeof msgid);
    throw std::out_of_range(fmt::format("MessageReaderTCP::process: unknown message id {}", msgid));
}

}  // namespace Drovik
