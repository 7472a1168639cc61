/*
 * Runs the sample's game server and web server in one process until a signal ends it. The options
 * go to Serve, which blocks the signals, starts the game server, builds the site that gives out
 * that server's ports, and starts the web server over it last. From then on the main thread waits
 * for signals while requests are answered on other threads. In Serve, standard output gets only
 * the web port, so that a script can read it; the other messages go to standard error.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "server/game/game_server.h"
#include "server/game/sample_answers.h"
#include "server/web/sample_site.h"
#include "server/web/web_server.h"

namespace {

/// Holds SIGINT, SIGTERM and SIGUSR1 back for `sigwait`, in this thread and in all that it starts.
sigset_t BlockServerSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    // A new thread inherits the mask of the one that starts it, so this has to run before the
    // servers start theirs. In a thread that left them unblocked, one of these signals would take
    // its default action and end the process without running the destructors in Serve.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Returning is what stops the servers. The locals are destroyed in reverse order: the web server
// first, then the lambda and the site that it answers through, and the game server last.
void Serve(const std::string& cdnFolder, int port, const sample::GamePorts& gamePorts, const std::string& playersFile,
           bool logsRequests) {
    const sigset_t signals = BlockServerSignals();
    // The tables as the client downloads them, so that both read the same rows.
    sample::GameServer game(sample::SampleAnswers(std::make_shared<sample::SamplePlayers>(playersFile),
                                                  sample::SampleTables::FromCdn(cdnFolder)),
                            gamePorts);
    // Asked of the running server rather than taken from gamePorts, where a 0 only means that a
    // free port is wanted.
    const sample::GamePorts ports = game.Ports();
    fmt::print(stderr, "The game server listens on tcp port {}, ws port {} and kcp port {}\n", ports.tcp,
               ports.webSocket, ports.kcp);
    const sample::SampleSite site(cdnFolder, sample::GameServerAddress{"127.0.0.1", ports});
    // Runs on the web server's connection threads, several at once. It refers to site and
    // logsRequests, so both have to outlive web.
    const auto answer = [&](const sample::WebRequest& request) {
        const sample::WebReply reply = site(request);
        if (logsRequests) fmt::print(stderr, "{} {} {}\n", request.method, request.path, reply.status);
        return reply;
    };
    const sample::WebServer web(answer, port);
    fmt::print("{}\n", web.Port());
    // Standard output to a pipe is buffered in blocks, so without this a script that waits for the
    // port would not see it while the server runs.
    std::fflush(stdout);

    // SIGUSR1 drops every client's connection, as a network fault would, and serves on.
    int received = 0;
    // SIGINT and SIGTERM leave the loop, and so does a sigwait that fails.
    while (sigwait(&signals, &received) == 0 && received == SIGUSR1) {
        fmt::print(stderr, "Dropping the clients' connections\n");
        game.DropClients();
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string cdnFolder;
        int port = 0;
        sample::GamePorts gamePorts;
        std::string playersFile;
        bool logsRequests = false;
        CLI::App options(
            "Serves the sample's web and game server on loopback until it is interrupted. The first line of output is "
            "the "
            "web server's port; the server list there tells the game server's. SIGUSR1 drops the clients' "
            "connections.");
        options.add_option("--cdn-dir", cdnFolder, "The packed CDN tree")->required()->check(CLI::ExistingDirectory);
        options.add_option("--port", port, "0, the default, takes a free one")->check(CLI::Range(0, 65535));
        options.add_option("--tcp-port", gamePorts.tcp, "The game server's TCP port; 0 takes a free one");
        options.add_option("--ws-port", gamePorts.webSocket, "The game server's WebSocket port; 0 takes a free one");
        options.add_option("--kcp-port", gamePorts.kcp, "The game server's KCP port; 0 takes a free one");
        options.add_option("--players", playersFile,
                           "Keeps the players' state in this file, read at the start and written after every change; "
                           "without it, in memory only");
        options.add_flag("--log-requests", logsRequests, "Write each request's path and status to standard error");
        // On a parse error, and on --help, this macro prints the message and returns from main
        // with the status that CLI11 gives.
        CLI11_PARSE(options, argc, argv);
        return RunGuarded([&] { Serve(cdnFolder, port, gamePorts, playersFile, logsRequests); }) ? EXIT_SUCCESS
                                                                                                 : EXIT_FAILURE;
    } catch (const std::exception& error) {
        // A failed start, such as a port in use or a folder that cannot be read, says why rather than aborting.
        std::fprintf(stderr, "error: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
