/*
 * Logs what the game asks of its host and answers with empty results. Only `OpenUrl` acts, by
 * starting the opener program and going on without waiting for it; the process ids in `m_openers`
 * let a later call collect those that have ended.
 */
#include "platform/host/desktop_host.h"

#include <system_error>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/log_sink.h"
#include "platform/net/http_exchange.h"
#include "platform/text/strings.h"

namespace {

std::string Describe(const Any& argument) {
    if (const std::string* text = argument.Get<std::string>()) return fmt::format("\"{}\"", *text);
    if (const int* number = argument.Get<int>()) return std::to_string(*number);
    return argument.Type().Name();
}

}  // namespace

Any DesktopHost::Call(std::string_view method, const std::vector<Any>& arguments) {
    std::vector<std::string> described;
    described.reserve(arguments.size());
    for (const Any& argument : arguments) {
        described.push_back(Describe(argument));
    }
    LogSink::Info(fmt::format("Host: {}({})", method, Join(described, ", ")));
    return {};
}

std::string DesktopHost::CallStatic(std::string_view method) {
    Call(method, {});
    return {};
}

void DesktopHost::OpenUrl(std::string_view url) {
    if (!IsHttpUrl(url)) return LogSink::Warning(fmt::format("Host: not opening {}, which is no web page", url));
    LogSink::Info(fmt::format("Host: opening {}", url));
    // `waitpid` gives 0 for a child that still runs, which stays listed. An ended one is collected
    // here and no longer remains as a zombie.
    std::erase_if(m_openers, [](pid_t process) { return ::waitpid(process, nullptr, WNOHANG) != 0; });

    // A writable, null-terminated copy, as the argument array needs; a string view promises
    // neither.
    std::string page(url);
    char* const arguments[] = {m_opener.data(), page.data(), nullptr};
    pid_t process = 0;
    // Failure comes back as the return value, not in `errno`.
    if (const int error = ::posix_spawnp(&process, m_opener.c_str(), nullptr, nullptr, arguments, environ)) {
        LogSink::Warning(fmt::format("Host: cannot run {}: {}", m_opener, std::generic_category().message(error)));
    } else {
        m_openers.push_back(process);
    }
}
