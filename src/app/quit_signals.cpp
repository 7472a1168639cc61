/*
 * Replaces the handlers of a few signals with one that sets a flag, to be polled through Arrived,
 * and puts the former handlers back on destruction.
 */
#include "app/quit_signals.h"

#include <atomic>

namespace {

std::atomic<bool> arrived = false;

void Note(int signal) {
    // Setting a flag is about all that a signal handler may do. SIGPIPE is handled only to
    // displace its default action.
    if (signal != SIGPIPE) arrived = true;
}

}  // namespace

QuitSignals::QuitSignals() {
    arrived = false;
    struct sigaction action {};
    action.sa_handler = &Note;
    // Interrupted system calls that can be restarted go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
        sigaction(SIGNALS[i], &action, &m_previous[i]);
    }
}

QuitSignals::~QuitSignals() {
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
        sigaction(SIGNALS[i], &m_previous[i], nullptr);
    }
}

bool QuitSignals::Arrived() const {
    return arrived;
}
