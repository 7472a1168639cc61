#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/core/delegate.h"

enum class LogLevel { Error, Assertion, Warning, Info, Exception };

/// Where all log lines end: the console, unless a writer is set. Any thread may call it; lines never interleave.
class LogSink {
public:
    using Writer = Delegate<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Exception(const std::exception& error) { Write(LogLevel::Exception, error.what()); }

    /// Sends the lines to `writer`, one at a time, or to the console again when it is empty. Returns the last writer.
    static Writer SetWriter(Writer writer);
};

/// Runs a callback at the top of a frame or thread: an exception is logged and goes no further. False if one was.
template <class Function>
bool RunGuarded(Function&& function) {
    try {
        function();
        return true;
    } catch (const std::exception& error) {
        LogSink::Exception(error);
        return false;
    }
}
