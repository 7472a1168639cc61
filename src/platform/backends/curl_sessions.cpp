/*
 * Lends libcurl handles to requests and limits how many each host has on loan. One process-wide
 * record, guarded by its mutex, holds the idle multi handles, the loans by host and the settings.
 * `Borrow` waits there until its host has room or the request is aborted; the session's destructor
 * gives the loan back and wakes the waiters. Multi handles are reused because libcurl keeps open
 * connections in them, while the easy handle is new for each loan.
 */
#include "platform/backends/curl_sessions.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/net/http_exchange.h"

namespace {

constexpr int DEFAULT_CONNECTION_LIMIT = 6;
constexpr std::size_t MAX_IDLE_SESSIONS = 8;

struct Sessions {
    Sessions() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<CURLM*> idle;
    std::map<std::string, int> borrowedByHost;
    int connectionLimit = DEFAULT_CONNECTION_LIMIT;
    std::string trustedRoots;
};

/// Never freed, so that a request that a static object holds can still end at exit.
Sessions& TheSessions() {
    static Sessions& sessions = *new Sessions;
    return sessions;
}

void ResetSessions() {
    Sessions& sessions = TheSessions();
    const std::scoped_lock lock(sessions.mutex);
    // Only idle handles go. The counts by host stay, since sessions still on loan will count them
    // down.
    std::ranges::for_each(sessions.idle, &curl_multi_cleanup);
    sessions.idle.clear();
    sessions.connectionLimit = DEFAULT_CONNECTION_LIMIT;
    sessions.trustedRoots.clear();
}

const ResetHook resetSessions(ResetStage::Platform, &ResetSessions);

/// The URL up to its path.
std::string HostOf(const std::string& url) {
    return url.substr(0, url.find_first_of("/?#", url.find("//") + 2));
}

}  // namespace

void HttpExchange::SetConnectionLimit(int perHost) {
    Sessions& sessions = TheSessions();
    const std::scoped_lock lock(sessions.mutex);
    // With a limit of 0, only an abort could end the wait in `Borrow`.
    sessions.connectionLimit = std::max(perHost, 1);
    sessions.changed.notify_all();
}

void HttpExchange::SetTrustedRoots(const std::filesystem::path& file) {
    const std::scoped_lock lock(TheSessions().mutex);
    TheSessions().trustedRoots = file;
}

std::unique_ptr<CurlSession> CurlSession::Borrow(const std::string& url, const std::atomic<bool>& aborted) {
    Sessions& sessions = TheSessions();
    const std::string host = HostOf(url);
    // Declared before the lock, so that a throw below releases the mutex first; the session's
    // destructor locks it again.
    std::unique_ptr<CurlSession> session;
    std::unique_lock lock(sessions.mutex);
    sessions.changed.wait(lock, [&] { return aborted || sessions.borrowedByHost[host] < sessions.connectionLimit; });
    if (aborted) return nullptr;

    session.reset(new CurlSession);
    session->m_host = host;
    ++sessions.borrowedByHost[host];
    if (sessions.idle.empty()) sessions.idle.push_back(curl_multi_init());
    session->m_multi = sessions.idle.back();
    sessions.idle.pop_back();
    session->m_transfer = curl_easy_init();
    if (!session->m_multi || !session->m_transfer) throw std::bad_alloc();

    if (!sessions.trustedRoots.empty()) {
        curl_easy_setopt(session->m_transfer, CURLOPT_CAINFO, sessions.trustedRoots.c_str());
        curl_easy_setopt(session->m_transfer, CURLOPT_CAPATH, nullptr);
    }
    return session;
}

void CurlSession::WakeBorrowers() {
    // A flag may be set without this mutex. Taking it here keeps the wake-up from falling between
    // a waiter's check and its sleep.
    const std::scoped_lock lock(TheSessions().mutex);
    TheSessions().changed.notify_all();
}

CurlSession::~CurlSession() {
    curl_multi_remove_handle(m_multi, m_transfer);
    curl_easy_cleanup(m_transfer);

    Sessions& sessions = TheSessions();
    const std::scoped_lock lock(sessions.mutex);
    if (m_multi && sessions.idle.size() < MAX_IDLE_SESSIONS) {
        sessions.idle.push_back(m_multi);
    } else {
        curl_multi_cleanup(m_multi);
    }
    if (--sessions.borrowedByHost[m_host] == 0) sessions.borrowedByHost.erase(m_host);
    // Waiters for different hosts share the condition, so waking a single one might pick one that
    // still has no room.
    sessions.changed.notify_all();
}
