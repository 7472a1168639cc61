#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/bytes.h"
#include "server_client/messages/bundle.h"
#include "server_client/messages/messages.h"

/// A message as a test sees it.
struct Letter {
    std::uint16_t id;
    std::string body;

    bool operator==(const Letter& other) const = default;
};

// Kinds that the client receives.
constexpr std::uint16_t VARIABLE_KIND = 506;
constexpr std::uint16_t TWO_BYTE_KIND = 517;
constexpr std::uint16_t EMPTY_KIND = 72;

/// Bytes that repeat late, so that any loss or disorder shows.
inline std::string Pattern(std::size_t size, std::size_t seed = 0) {
    std::string bytes;
    for (std::size_t i = seed; i < seed + size; ++i) {
        bytes += static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

inline Ref<Drovik::Bundle> BundleOf(const std::vector<Letter>& letters) {
    const auto bundle = Drovik::Bundle::createObject();
    for (const Letter& letter : letters) {
        bundle->newMessage(Drovik::Messages::clientMessages.at(letter.id));
        for (const char byte : letter.body) {
            bundle->writeInt8(byte);
        }
    }
    return bundle;
}

/// The bundle's bytes as they go on the wire, after `transform` has had each stream.
inline Bytes WireBytes(Drovik::Bundle& bundle, const std::function<void(Drovik::MemoryStream&)>& transform = {}) {
    bundle.fini(true);
    Bytes wire;
    for (const auto& stream : bundle.streamList) {
        if (transform) transform(*stream);
        std::ranges::copy(stream->Readable(), std::back_inserter(wire));
    }
    return wire;
}

/// Fills the message table and collects the messages that are dispatched.
class Inbox {
public:
    Inbox() {
        Drovik::Messages::init();
        Drovik::Message::messageHandler = [this](std::uint16_t id, Drovik::MemoryStream& body) {
            letters.push_back({id, std::string(AsText(body.Readable()))});
            if (onLetter) onLetter();
        };
    }

    std::vector<Letter> Take() { return std::exchange(letters, {}); }

    std::vector<Letter> letters;
    std::function<void()> onLetter;
};
