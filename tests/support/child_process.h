#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

/// A program that a test runs, found on `PATH` unless it is given by its path. It is
/// killed if it outlasts this object.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> command);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Waits for the next line of its output. Throws when the program has ended.
    std::string ReadLine();
    void WriteLine(const std::string& line);

    bool IsRunning();
    void Signal(int signal);
    /// The exit status as a shell gives it: 128 plus the number of a signal that ended it.
    int Wait();

private:
    void Collect(int options);

    pid_t m_id = 0;
    int m_input = -1;
    std::FILE* m_output = nullptr;
    std::optional<int> m_status;
};
