/*
 * Passes each log line to the current writer or, without one, to the console with a label for its
 * level. One lock covers both writing and replacing the writer, so a line is finished before the
 * writer changes.
 */
#include "platform/core/log_sink.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Recursive, so that a writer may itself log on the same thread without a deadlock.
std::recursive_mutex mutex;
LogSink::Writer currentWriter;

const char* Label(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "error: ";
        case LogLevel::Assertion: return "assertion: ";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Exception: return "exception: ";
        case LogLevel::Info: break;
    }
    return "";
}

/// The text inside a "<color=#RRGGBB>…</color>" wrapper, which a terminal would print as it stands.
std::string_view WithoutColour(std::string_view message) {
    constexpr std::string_view OPENING = "<color=#", CLOSING = "</color>";
    if (!message.starts_with(OPENING) || !message.ends_with(CLOSING)) return message;
    message.remove_suffix(CLOSING.size());
    // "<color=#FF0000>Hi</color>" gives "Hi". Without a '>' in what is left, `npos + 1` wraps to 0
    // and nothing more is cut.
    return message.substr(message.find('>') + 1);
}

void WriteToConsole(LogLevel level, std::string_view message) {
    const std::string line = std::string(Label(level)).append(WithoutColour(message)).append("\n");
    std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace

void LogSink::Write(LogLevel level, std::string_view message) {
    const std::scoped_lock lock(mutex);
    if (currentWriter) {
        currentWriter(level, std::string(message));
    } else {
        WriteToConsole(level, message);
    }
}

LogSink::Writer LogSink::SetWriter(Writer writer) {
    const std::scoped_lock lock(mutex);
    return std::exchange(currentWriter, std::move(writer));
}
