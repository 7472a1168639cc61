#pragma once

#include <csignal>
#include <cstddef>

#include <sys/resource.h>

/// While it exists, this process cannot write beyond the first `room` bytes of any file.
class FullDisk {
public:
    explicit FullDisk(std::size_t room = 0) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit tight = {room, m_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    void (*m_handler)(int);
    rlimit m_limit = {};
};
