#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/delegate.h"

namespace Drovik {

class MemoryStream;

/// Describes one kind of message. Only the module knows what the bodies hold; here they are framed and handed on.
class Message : public Object {
public:
    /// The `msglen` of a kind whose frames carry their length.
    static constexpr std::int16_t VARIABLE_LENGTH = -1;
    /// In a frame's 16-bit length: a 32-bit length follows.
    static constexpr std::uint16_t EXTENDED_LENGTH = 0xFFFF;

    Message(std::uint16_t id, std::string_view name, std::int16_t length, std::int8_t argsType,
            const std::vector<std::uint8_t>& argtypes);

    bool IsVariableLength() const { return msglen == VARIABLE_LENGTH; }

    /// Does nothing: it is there for the module to replace, kind by kind.
    virtual void handleMessage([[maybe_unused]] MemoryStream& msgstream) {}
    /// Hands a received body to `messageHandler`. Throws when none is set.
    void handleMessageBridge(MemoryStream& msgstream);

    std::uint16_t id;                    ///< Unique within its table.
    std::string name;                    ///< Unique over all tables.
    std::int16_t msglen;                 ///< Bytes of the body, or `VARIABLE_LENGTH`.
    std::vector<std::uint8_t> argtypes;  ///< Type codes, for the module.
    std::int8_t argsType;                ///< 0 when the body follows `argtypes`, -1 when it is free-form.

    /// Gets every received message's id and body. The body is good only during the call.
    static Delegate<void(std::uint16_t, MemoryStream&)> messageHandler;
};

}  // namespace Drovik
