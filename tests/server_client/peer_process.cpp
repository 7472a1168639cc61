/*
 * Starts a child process with its standard input and output on pipes, reads numbers from it, and
 * kills it at the end.
 */
#include "peer_process.h"

#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

PeerProcess::PeerProcess(std::vector<std::string> command) {
    int input[2], output[2];
    // Close-on-exec keeps the original pipe ends out of the child. If it inherited the writing end
    // of its own input, that input would never end.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("No pipes");
    posix_spawn_file_actions_t redirections;
    posix_spawn_file_actions_init(&redirections);
    posix_spawn_file_actions_adddup2(&redirections, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&redirections, output[1], STDOUT_FILENO);

    std::vector<char*> arguments;
    for (std::string& argument : command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    const int error = posix_spawn(&m_id, arguments[0], &redirections, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&redirections);
    // The parent drops the child's ends; holding output[1] would keep ReadNumber from seeing the
    // end of the output.
    close(input[0]);
    close(output[1]);
    if (error != 0) throw std::runtime_error("Cannot run " + command[0]);
    m_input = input[1];
    m_output = fdopen(output[0], "r");
}

PeerProcess::~PeerProcess() {
    kill(m_id, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(m_id, nullptr, 0);
    close(m_input);
    std::fclose(m_output);
}

int PeerProcess::ReadNumber() {
    int number = 0;
    if (std::fscanf(m_output, "%d", &number) != 1) throw std::runtime_error("The peer has ended");
    return number;
}
