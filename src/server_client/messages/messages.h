#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ordered_map.h"
#include "server_client/messages/message.h"

namespace Drovik {

/// The descriptors of all kinds of message. The maps are empty until `init`. Ids repeat from one table to the next.
class Messages {
public:
    using Table = OrderedMap<std::uint16_t, Ref<Message>>;

    /// Always true.
    static bool init();
    /// Drops whatever the maps hold, and fills them afresh.
    static void clear();

    static Table loginappMessages;                          ///< What the client sends to the login server.
    static Table baseappMessages;                           ///< What it sends to the game server.
    static Table clientMessages;                            ///< What it receives.
    static OrderedMap<std::string, Ref<Message>> messages;  ///< All of them, by name.
};

}  // namespace Drovik
