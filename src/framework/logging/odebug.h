#pragma once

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

    // Whether to write to the console, and to the file. Both start on. They are properties and not plain fields,
    // since the hot-update module flips them while worker threads log.
    static bool DEBUG_LOG();
    static void SetDEBUG_LOG(bool value);
    static bool FILE_LOG();
    static void SetFILE_LOG(bool value);

    static const std::string color_white;
    static const std::string color_yellow;
    static const std::string color_red;
    static const std::string color_purple;
};
