#pragma once

#include <array>
#include <csignal>

/// While it exists, SIGINT and SIGTERM are only noted, so that the game can quit in order, and a closed pipe does not
/// end the process.
class QuitSignals {
public:
    QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    ~QuitSignals();

    bool Arrived() const;

private:
    static constexpr std::array SIGNALS = {SIGINT, SIGTERM, SIGPIPE};

    std::array<struct sigaction, SIGNALS.size()> m_previous{};
};
