#pragma once

#include <cstdint>

#include "server_client/messages/memory_stream.h"

namespace Drovik {

class Message;

/// Takes a connection's received bytes, in whatever pieces they come.
class MessageReaderBase : public Object {
public:
    virtual void process(ByteView data, std::uint32_t offset, std::uint32_t length) = 0;
};

/// Cuts the byte stream into messages and dispatches each as soon as it is whole. It allocates only for a body that
/// is longer than a stream. An unknown id or a handler's error is thrown out of `process`; the rest of that input is
/// skipped, so the framing is lost.
class MessageReaderTCP : public MessageReaderBase {
public:
    enum class READ_STATE { READ_STATE_MSGID, READ_STATE_MSGLEN, READ_STATE_MSGLEN_EX, READ_STATE_BODY };

    void process(ByteView data, std::uint32_t offset, std::uint32_t length) override;

protected:
    // These two are the client's side. A server's reader overrides them.
    /// Null for an unknown id.
    virtual Ref<Message> FindMessage(std::uint16_t id) const;
    virtual void Dispatch(Message& descriptor, MemoryStream& body);

private:
    void EndField();
    void BeginMessage();
    void BeginBody(std::uint32_t size);
    void EndMessage();
    void Expect(READ_STATE next, std::uint32_t size);
    Ref<Message> CurrentMessage();

    std::uint16_t msgid = 0;
    std::uint16_t msglen = 0;
    std::uint32_t expectSize = sizeof msgid;  ///< Bytes that the current field still lacks.
    READ_STATE state = READ_STATE::READ_STATE_MSGID;
    Ref<MemoryStream> stream = Make<MemoryStream>();  ///< Collects the current field.
};

/// The same framing, over KCP.
class MessageReaderKCP : public MessageReaderTCP {};

/// The same framing, for a transport that carries KCP over WebSocket.
class MessageReaderWKCP : public MessageReaderTCP {};

}  // namespace Drovik
