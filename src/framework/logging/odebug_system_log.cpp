/*
 * Sorts platform messages by level into tagged entries of the log file, leaving out those that
 * `ODebug` produced and all assertions.
 */
#include "framework/logging/odebug_system_log.h"

#include "framework/logging/odebug_logger.h"
#include "platform/text/strings.h"

void ODebugSystemLog::appLogMessageReceived(std::string_view condition, std::string_view stackTrace, LogLevel type) {
    if (ContainsText(condition, "<color=#")) return;  // From ODebug, which has put it in the file already.
    switch (type) {
        case LogLevel::Error:
        case LogLevel::Exception:
            ODebugLogger::LogToFile("[E]", condition);
            // The trace is an entry of its own under a blank tag; another thread's line may fall
            // between the two.
            ODebugLogger::LogToFile("    ", stackTrace);
            break;
        case LogLevel::Warning: ODebugLogger::LogToFile("[W]", condition); break;
        case LogLevel::Info: ODebugLogger::LogToFile("[I]", condition); break;
        case LogLevel::Assertion: break;
    }
}
