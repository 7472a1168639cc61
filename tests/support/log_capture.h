#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log_sink.h"

/// Collects what reaches the log sink, from any thread, for as long as it exists.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    /// The lines of one level, or all of them.
    std::vector<std::string> Lines(std::optional<LogLevel> level = {}) const;
    /// The errors and exceptions.
    std::vector<std::string> Failures() const;

    /// How many lines contain `text`.
    int Count(std::string_view text) const;
    bool Has(std::string_view text) const { return Count(text) > 0; }

    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<LogLevel, std::string>> m_lines;
    LogSink::Writer m_previous;
};
