#pragma once

/// The constants and enumerations that the client shares with the game server.
class CommMacro {
public:
    static constexpr float NOT_ASCII_TO_ASCII = 1.4f;
    static constexpr int EMAIL_SENDER_SYSTEM = 0;
};
