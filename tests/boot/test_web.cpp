/*
 * Serves a folder over HTTP, records each request and lets a test change the reply just before it
 * is sent. Serve runs on the server's threads while the test's thread sets faults and takes
 * requests, so one mutex guards both. TickUntil drives the client's side by running frames and
 * timers.
 */
#include "test_web.h"

#include <chrono>
#include <random>
#include <utility>

#include "framework/timers/timer_mgr.h"
#include "platform/net/blocking_work.h"
#include "support/eventually.h"
#include "support/frames.h"

using namespace std::chrono_literals;

// The server is the last member, so the mutex, the fault and the folder exist before a request can
// arrive and outlive the server's threads.
TestWeb::TestWeb() : m_server([this](const sample::WebRequest& request) { return Serve(request); }) {}

void TestWeb::SetFault(Fault fault) {
    const std::scoped_lock lock(m_mutex);
    m_fault = std::move(fault);
}

void TestWeb::Answer(const sample::WebReply& reply) {
    SetFault([reply](const sample::WebRequest&, sample::WebReply& sent) { sent = reply; });
}

std::vector<sample::WebRequest> TestWeb::TakeRequests() {
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_requests, {});
}

std::vector<std::string> TestWeb::TakePaths() {
    std::vector<std::string> paths;
    for (const sample::WebRequest& request : TakeRequests()) {
        const std::string range = request.Header("range");
        paths.push_back(range.empty() ? request.path : request.path + " " + range);
    }
    return paths;
}

sample::WebReply TestWeb::Serve(const sample::WebRequest& request) {
    const std::scoped_lock lock(m_mutex);
    m_requests.push_back(request);
    sample::WebReply reply = sample::WebReply::File(files.Path(), request.path.substr(1), request);
    // The fault runs with the lock held, so it must not call SetFault or TakeRequests, which would
    // deadlock.
    if (m_fault) m_fault(request, reply);
    return reply;
}

std::string Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, 0);
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

void Tick(int count) {
    for (int tick = 0; tick < count; ++tick) {
        TimerMgr::Instance().UnScaleTick(TEST_FRAME_SECONDS);
    }
}

bool TickUntil(const std::function<bool()>& condition, const std::function<void()>& eachFrame) {
    return Eventually([&] {
        // The wait is bounded: after 200 ms the frame runs anyway, as a stalled reply could keep
        // work unfinished for good.
        const auto patience = std::chrono::steady_clock::now() + 200ms;
        while (BlockingWork::Unfinished() > 0 && std::chrono::steady_clock::now() < patience) {
            std::this_thread::sleep_for(1ms);
        }
        RunFrames();
        Tick();
        if (eachFrame) eachFrame();
        return condition();
    });
}
