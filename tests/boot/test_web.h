#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "server/web/web_server.h"
#include "support/temp_folder.h"

/// A web server for one test. It serves the files of a folder, remembers the requests, and lets the test spoil replies.
class TestWeb {
public:
    /// Runs on the server's threads, one call at a time.
    using Fault = std::function<void(const sample::WebRequest& request, sample::WebReply& reply)>;

    TestWeb();

    std::string Url(std::string_view path = "") const { return m_server.Url(path); }
    int Connections() const { return m_server.ConnectionsAccepted(); }

    void SetFault(Fault fault);
    /// Answers every request with this.
    void Answer(const sample::WebReply& reply);
    /// The requests since the last call.
    std::vector<sample::WebRequest> TakeRequests();
    /// The same as "/path", or "/path bytes=300-" for one with a range.
    std::vector<std::string> TakePaths();

    TempFolder files;

private:
    sample::WebReply Serve(const sample::WebRequest& request);

    std::mutex m_mutex;
    Fault m_fault;
    std::vector<sample::WebRequest> m_requests;
    sample::WebServer m_server;
};

/// Bytes that differ from place to place and from seed to seed.
std::string Noise(std::size_t size, unsigned seed = 1);

/// Ticks the unscaled frame timers at once.
void Tick(int count = 1);

/// Runs frames, with a tick and a call of `eachFrame` in each, until `condition` holds. Between them it gives the
/// workers time to finish, so that no time-out runs out because the machine is busy.
[[nodiscard]] bool TickUntil(const std::function<bool()>& condition, const std::function<void()>& eachFrame = {});
