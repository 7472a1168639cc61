/*
 * Takes over the log sink's writer for the life of a capture and puts the previous one back at its
 * end. Writer and readers share the collected lines under one mutex.
 */
#include "support/log_capture.h"

#include <algorithm>

LogCapture::LogCapture()
    : m_previous(LogSink::SetWriter([this](LogLevel level, const std::string& line) {
          const std::scoped_lock lock(m_mutex);
          m_lines.emplace_back(level, line);
      })) {}

LogCapture::~LogCapture() {
    // Captures that overlap must end in reverse order, or the writer of a dead one is put back.
    LogSink::SetWriter(m_previous);
}

std::vector<std::string> LogCapture::Lines(std::optional<LogLevel> level) const {
    const std::scoped_lock lock(m_mutex);
    std::vector<std::string> lines;
    for (const auto& [lineLevel, line] : m_lines) {
        if (!level || lineLevel == level) lines.push_back(line);
    }
    return lines;
}

// Errors come first, then exceptions, so the order between the two levels is lost.
std::vector<std::string> LogCapture::Failures() const {
    std::vector<std::string> failures = Lines(LogLevel::Error);
    std::ranges::copy(Lines(LogLevel::Exception), std::back_inserter(failures));
    return failures;
}

int LogCapture::Count(std::string_view text) const {
    return std::ranges::count_if(Lines(), [&](const std::string& line) { return line.find(text) != line.npos; });
}

void LogCapture::Clear() {
    const std::scoped_lock lock(m_mutex);
    m_lines.clear();
}
