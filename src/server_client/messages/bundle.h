#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "server_client/messages/memory_stream.h"

namespace Drovik {

class Message;
class NetworkInterfaceBase;

/// Builds outgoing messages: take one from the pool, then `newMessage` and the body's values for each message, then
/// `send`. Each message starts a stream of its own and moves on to a fresh one rather than split a value. A message
/// that cannot be framed (a value longer than a stream, a body of 65535 bytes or more) is logged and dropped whole.
class Bundle : public ObjectPool<Bundle> {
public:
    void newMessage(const Ref<Message>& descriptor);

    void writeInt8(std::int8_t value) { StreamFor(sizeof value).writeInt8(value); }
    void writeInt16(std::int16_t value) { StreamFor(sizeof value).writeInt16(value); }
    void writeInt32(std::int32_t value) { StreamFor(sizeof value).writeInt32(value); }
    void writeInt64(std::int64_t value) { StreamFor(sizeof value).writeInt64(value); }
    void writeUint8(std::uint8_t value) { StreamFor(sizeof value).writeUint8(value); }
    void writeUint16(std::uint16_t value) { StreamFor(sizeof value).writeUint16(value); }
    void writeUint32(std::uint32_t value) { StreamFor(sizeof value).writeUint32(value); }
    void writeUint64(std::uint64_t value) { StreamFor(sizeof value).writeUint64(value); }
    void writeFloat(float value) { StreamFor(sizeof value).writeFloat(value); }
    void writeDouble(double value) { StreamFor(sizeof value).writeDouble(value); }
    void writeVector2(Vector2 value) { StreamFor(sizeof value).writeVector2(value); }
    void writeVector3(Vector3 value) { StreamFor(sizeof value).writeVector3(value); }
    void writeVector4(Vector4 value) { StreamFor(sizeof value).writeVector4(value); }
    void writeString(std::string_view text);
    void writeBlob(ByteView bytes) { StreamFor(sizeof(std::uint32_t) + bytes.size()).writeBlob(bytes); }
    void writeUnicode(std::string_view text) { writeBlob(AsBytes(text)); }
    void writePython(ByteView bytes) { writeBlob(bytes); }
    void writeEntitycall(ByteView call) { StreamFor(MemoryStream::ENTITYCALL_SIZE).writeEntitycall(call); }

    /// Sends the messages and returns the bundle to the pool, whatever happens. A message that the connection refuses
    /// is dropped. If a part of it has left already the framing is lost, and the connection is given up.
    void send(NetworkInterfaceBase* networkInterface);

    /// Ends the current message. After `fini(true)`, `streamList` holds all messages as they go on the wire.
    void fini(bool issend);
    void writeMsgLength();
    /// Counts `size` more bytes of the message, and moves on to a fresh stream if this one has no room for them.
    void checkStream(int size);

    void clear();
    /// Clears the bundle and returns it to the pool.
    void reclaimObject();

    Ref<MemoryStream> stream = MemoryStream::createObject();  ///< The one being written.
    std::vector<Ref<MemoryStream>> streamList;                ///< The finished ones, in order.
    int numMessage = 0;
    int messageLength = 0;
    Ref<Message> msgtype;

private:
    MemoryStream& StreamFor(std::size_t size);
    void FinishStream();
    void DropCurrentMessage();
    void SendStreams(NetworkInterfaceBase& networkInterface);

    int _curMsgStreamIndex = 0;              ///< How many of the current message's streams are finished.
    bool m_lostValue = false;                ///< A value of the current message fitted into no stream.
    std::vector<std::size_t> m_messageEnds;  ///< For each finished message, the index behind its last stream.
};

}  // namespace Drovik
