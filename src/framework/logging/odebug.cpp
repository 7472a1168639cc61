/*
 * Sends each message to two independent outputs: the console, wrapped in a colour tag, and the log
 * file, under a short level tag. The three log levels share one function, while assertions go
 * straight to the file. Each output has its own atomic switch, which threads may flip while others
 * log.
 */
#include "framework/logging/odebug.h"

#include <atomic>

#include <fmt/format.h>

#include "framework/logging/odebug_logger.h"
#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"

const std::string ODebug::color_white = "FFFFFF";
const std::string ODebug::color_yellow = "D06800";
const std::string ODebug::color_red = "FF0000";
const std::string ODebug::color_purple = "BB5588";

namespace {

std::atomic<bool> toConsole = true;
std::atomic<bool> toFile = true;

const ResetHook resetSwitches(ResetStage::Platform, [] { toConsole = toFile = true; });

void Write(LogLevel level, std::string_view colour, std::string_view tag, std::string_view msg, bool printStack) {
    // The colour tag has a second use: `ODebugSystemLog` skips whatever contains it, which keeps
    // these lines from entering the file twice.
    if (toConsole) LogSink::Write(level, fmt::format("<color=#{}>{}</color>", colour, msg));
    if (toFile) ODebugLogger::LogToFile(tag, msg, printStack);
}

}  // namespace

void ODebug::Log(std::string_view msg, bool bPrintStack) {
    Write(LogLevel::Info, color_white, "[I]", msg, bPrintStack);
}

void ODebug::LogWarning(std::string_view msg, bool bPrintStack) {
    Write(LogLevel::Warning, color_yellow, "[W]", msg, bPrintStack);
}

void ODebug::LogError(std::string_view msg, bool bPrintStack) {
    Write(LogLevel::Error, color_red, "[E]", msg, bPrintStack);
}

void ODebug::Assert(bool condition, std::string_view msg, bool bPrintStack) {
    // The console switch has no say here; with the file switched off, a failed condition leaves no
    // trace.
    if (!condition && toFile) ODebugLogger::LogToFile("[A]", msg, bPrintStack);
}

bool ODebug::DEBUG_LOG() {
    return toConsole;
}

void ODebug::SetDEBUG_LOG(bool value) {
    toConsole = value;
}

bool ODebug::FILE_LOG() {
    return toFile;
}

void ODebug::SetFILE_LOG(bool value) {
    toFile = value;
}
