#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <sys/types.h>

/// Runs a program that tells numbers, one to a line, and that ends when its input does.
class PeerProcess {
public:
    explicit PeerProcess(std::vector<std::string> command);
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    ~PeerProcess();

    /// Waits for the next line. Throws when the program has ended.
    int ReadNumber();

private:
    pid_t m_id = 0;
    int m_input = -1;
    std::FILE* m_output = nullptr;
};
