/*
 * Builds the descriptors of message kinds and passes received bodies, with the id of their kind,
 * to the one handler that all kinds share.
 */
#include "server_client/messages/message.h"

#include <stdexcept>

#include "platform/core/process_state.h"

namespace Drovik {

namespace {

// From here until a handler is set again, `handleMessageBridge` throws.
const ResetHook resetHandler(ResetStage::Game, [] { Message::messageHandler = nullptr; });

}  // namespace

Delegate<void(std::uint16_t, MemoryStream&)> Message::messageHandler;

Message::Message(std::uint16_t id, std::string_view name, std::int16_t length, std::int8_t argsType,
                 const std::vector<std::uint8_t>& argtypes)
    : id(id), name(name), msglen(length), argtypes(argtypes), argsType(argsType) {}

void Message::handleMessageBridge(MemoryStream& msgstream) {
    if (!messageHandler) throw std::logic_error("No messageHandler is set for " + name);
    messageHandler(id, msgstream);
}

}  // namespace Drovik
