#pragma once

#include <atomic>
#include <string>
#include <string_view>

/// The game's log. A message goes to the console in its level's colour and, while `ODebugLogger` has one open, to the
/// log file. `bPrintStack` adds a stack trace in the file only. Any thread may log.
class ODebug {
public:
    static void Log(std::string_view msg, bool bPrintStack = false);
    static void LogWarning(std::string_view msg, bool bPrintStack = false);
    static void LogError(std::string_view msg, bool bPrintStack = false);
    /// Notes a false condition in the file, never on the console, and goes on.
    static void Assert(bool condition, std::string_view msg, bool bPrintStack = false);

    // The hot-update module flips these while worker threads log.
    static std::atomic<bool> DEBUG_LOG;  ///< Whether to write to the console.
    static std::atomic<bool> FILE_LOG;   ///< Whether to write to the file.

    static const std::string color_white;
    static const std::string color_yellow;
    static const std::string color_red;
    static const std::string color_purple;
};
