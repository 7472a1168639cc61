/*
 * Keeps one append-only log file. `Init` clears out old files and then opens the current one,
 * `LogToFile` writes and flushes entry by entry, and `OnDestroy` closes. The mutex guards the
 * writer and is not recursive, so `OnDestroy`, which takes it, must be called only when the caller
 * does not hold it.
 */
#include "framework/logging/odebug_logger.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "framework/logging/odebug.h"
#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/core/stack_trace.h"
#include "platform/storage/disk_stream.h"
#include "platform/storage/folders.h"
#include "platform/text/date_time.h"

namespace fs = std::filesystem;

namespace {

// The hour is the finest part, so starts at 14:05 and 14:50 append to the same file.
constexpr std::string_view NAME_PATTERN = "yyyy_MM_ddTHH.log";
constexpr std::string_view DATE_PATTERN = "yyyy_MM_dd";
constexpr double SECONDS_KEPT = 24 * 60 * 60;

std::mutex writerMutex;

const ResetHook resetFile(ResetStage::Platform, [] {
    ODebugLogger::OnDestroy();
    ODebugLogger::LogFileName.clear();
    ODebugLogger::LogFilePath.clear();
});

void Purge(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory()) continue;
        const std::string file = entry.path();
        const bool keep = ODebugLogger::LogFileValid(file);
        ODebug::Log((keep ? "Keep file: " : "Delete file: ") + file);
        if (!keep) fs::remove(file);
    }
}

std::optional<DateTime> DateInName(std::string_view fileName) {
    // The pattern is as long as the names it makes, 17 characters, so its length cuts the name off
    // the end of a path. Only the first ten, the date, are parsed.
    if (fileName.size() < NAME_PATTERN.size()) return std::nullopt;
    const std::string_view name = fileName.substr(fileName.size() - NAME_PATTERN.size());
    return DateTime::FromText(name.substr(0, DATE_PATTERN.size()), DATE_PATTERN);
}

}  // namespace

void ODebugLogger::Init() {
    try {
        LogFilePath = Folders::Persistent().string() + "/Log/";
        LogFileName = WallClock::Utc().Text(NAME_PATTERN);
        fs::create_directories(LogFilePath);
        Purge(LogFilePath);
        const std::scoped_lock lock(writerMutex);
        LogFileWriter = Make<DiskStream>(LogFilePath + LogFileName, DiskStream::Mode::Append);
    } catch (const std::exception& error) {
        // Unwinding has released the lock by now. With the writer gone, the message below reaches
        // the console only.
        OnDestroy();
        ODebug::Log(fmt::format("exception: {}", error.what()));
    }
}

void ODebugLogger::OnDestroy() {
    const std::scoped_lock lock(writerMutex);
    LogFileWriter = nullptr;
}

void ODebugLogger::LogToFile(std::string_view tag, std::string_view message, bool stack) {
    const auto isOpen = [] {
        const std::scoped_lock lock(writerMutex);
        return LogFileWriter != nullptr;
    };
    // Spares the formatting when no file is open. Another thread may close it meanwhile, hence the
    // second test under the lock.
    if (!isOpen()) return;

    // Made outside the lock: a replaced GetLogText may itself log.
    std::string lines = GetLogText(tag, message) + "\n";
    if (stack) lines += CurrentStackTrace() + "\n";
    try {
        const std::scoped_lock lock(writerMutex);
        if (!LogFileWriter) return;
        LogFileWriter->Write(AsBytes(lines));
        LogFileWriter->Flush();
    } catch (const std::exception& error) {
        // Closed before reporting: should the report come back through `ODebugSystemLog`, it finds
        // no file and does not fail again.
        OnDestroy();
        LogSink::Exception(error);
    }
}

std::string ODebugLogger::GetLogText(std::string_view tag, std::string_view message) {
    return fmt::format("{}{}::{}", WallClock::Utc().Text("HH:mm:ss.fff"), tag, message);
}

bool ODebugLogger::LogFileValid(std::string_view fileName) {
    if (const std::optional<DateTime> date = DateInName(fileName)) {
        // Age counts from midnight of the date in the name, not from the hour. At 00:10
        // yesterday's files are at least 87000 seconds old, over the limit of 86400, even one
        // begun at 23:00.
        return WallClock::Utc().SecondsSince(*date) < SECONDS_KEPT;
    }
    // A name without a date counts as not worth keeping, so `Purge` deletes such files too.
    ODebug::Log(fmt::format("Exception fileName: {}", fileName));
    return false;
}
