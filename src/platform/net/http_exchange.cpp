/*
 * Builds whole-body reading and callbacks on the blocking calls of a derived class. The callback
 * methods all go through `CallBackAt`, which waits for the stage on a pool thread and then calls
 * back under `m_callingBack`. `Abort` sets a flag and wakes the waiting thread, and `Close` also
 * takes that lock.
 */
#include "platform/net/http_exchange.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "platform/net/blocking_work.h"
#include "platform/text/strings.h"

namespace {

constexpr std::size_t TEXT_PIECE_SIZE = std::size_t{16} * 1024;

Delegate<bool()> Once(Action callback) {
    return [callback = std::move(callback)] {
        callback();
        // False ends the loop in `CallBackAt` after one call.
        return false;
    };
}

}  // namespace

bool IsHttpUrl(std::string_view url) {
    return (StartsWithIgnoringCase(url, "http://") || IsHttpsUrl(url)) && url.find('\0') == url.npos;
}

bool IsHttpsUrl(std::string_view url) {
    return StartsWithIgnoringCase(url, "https://");
}

void HttpHead::ThrowIfError() const {
    if (status < FIRST_ERROR) return;
    throw HttpError(HttpFailure::Error, fmt::format("The server answered {} {}", status, reason));
}

std::string HttpExchange::ReadRest() {
    std::string text;
    std::array<std::uint8_t, TEXT_PIECE_SIZE> piece;
    // An `HttpError` from `Read` passes through, and the text gathered so far is lost.
    while (const std::size_t count = Read(piece)) {
        text += AsText(ByteView(piece).first(count));
    }
    return text;
}

void HttpExchange::WhenSent(Action callback) {
    CallBackAt(Stage::Sent, Once(std::move(callback)));
}

void HttpExchange::WhenAnswered(Action callback) {
    CallBackAt(Stage::Answered, Once(std::move(callback)));
}

void HttpExchange::WhileReadable(Delegate<bool()> callback) {
    CallBackAt(Stage::Readable, std::move(callback));
}

void HttpExchange::Abort() {
    // The flag must be set before the wake, or the woken thread could see it unset and wait again.
    m_aborted = true;
    Wake();
}

void HttpExchange::Close() {
    Abort();
    // The mutex is recursive, so a callback can close its own exchange.
    const std::scoped_lock lock(m_callingBack);
}

void HttpExchange::CallBackAt(Stage stage, Delegate<bool()> callback) {
    BlockingWork::Run([self = Share(this), stage, callback = std::move(callback)] {
        while (true) {
            self->WaitFor(stage);
            const std::scoped_lock lock(self->m_callingBack);
            // Checked under the lock, so that no callback can start once `Close` has returned.
            if (self->IsAborted() || !callback()) return;
        }
    });
}
