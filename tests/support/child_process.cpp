/*
 * Runs a program with its standard input and output on pipes, written and read by line. `m_status`
 * stays empty until `Collect` has reaped the program; the exit status can be fetched from the
 * system only once, so it is kept there for later calls.
 */
#include "support/child_process.h"

#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(std::vector<std::string> command) {
    int input[2], output[2];
    // Close-on-exec keeps these descriptors out of the child, which gets only the copies on its
    // standard streams.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("No pipes");
    posix_spawn_file_actions_t redirections;
    posix_spawn_file_actions_init(&redirections);
    posix_spawn_file_actions_adddup2(&redirections, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&redirections, output[1], STDOUT_FILENO);

    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (std::string& argument : command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    const int error = posix_spawnp(&m_id, arguments[0], &redirections, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&redirections);
    // If this process kept the child's output end open, `ReadLine` would never see the end.
    close(input[0]);
    close(output[1]);
    if (error != 0) throw std::runtime_error("Cannot run " + command[0]);
    m_input = input[1];
    m_output = fdopen(output[0], "r");
}

ChildProcess::~ChildProcess() {
    // Killed first, as the wait after it has no time limit.
    Signal(SIGKILL);
    Collect(0);
    close(m_input);
    std::fclose(m_output);
}

std::string ChildProcess::ReadLine() {
    std::string line;
    // Text without a closing line break is not returned: the end of the output throws.
    for (int next = std::fgetc(m_output); next != '\n'; next = std::fgetc(m_output)) {
        if (next == EOF) throw std::runtime_error("The program has ended");
        line += static_cast<char>(next);
    }
    return line;
}

void ChildProcess::WriteLine(const std::string& line) {
    if (!IsRunning() || dprintf(m_input, "%s\n", line.c_str()) < 0) throw std::runtime_error("The program has ended");
}

bool ChildProcess::IsRunning() {
    Collect(WNOHANG);
    return !m_status;
}

void ChildProcess::Signal(int signal) {
    // Once the program is reaped, its id may belong to another process, so no signal is sent.
    if (IsRunning()) kill(m_id, signal);
}

int ChildProcess::Wait() {
    Collect(0);
    return m_status.value();
}

void ChildProcess::Collect(int options) {
    int status = 0;
    if (m_status || waitpid(m_id, &status, options) != m_id) return;
    // Follows the shells' convention: SIGKILL, number 9, gives 137.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
