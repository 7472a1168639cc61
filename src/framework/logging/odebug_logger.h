#pragma once

#include <string>
#include <string_view>

#include "platform/core/object.h"

class Stream;

/// The log file: one per UTC hour in which the game was started, in the folder "Log" of the persistent data. Only the
/// current UTC day's files survive an opening. Opened and closed on the main thread; any thread may write.
class ODebugLogger {
public:
    /// Purges the folder and opens the file. A failure is logged and leaves file logging off.
    static void Init();
    static void OnDestroy();

    /// Does nothing while no file is open. A file that cannot be written is closed, with a line on the console.
    static void LogToFile(std::string_view tag, std::string_view message, bool stack = false);
    static std::string GetLogText(std::string_view tag, std::string_view message);

    /// Whether the file of this path is a log that is recent enough to keep.
    static bool LogFileValid(std::string_view fileName);

    static inline std::string LogFileName;
    static inline std::string LogFilePath;  ///< The folder, with a trailing "/".

private:
    static inline Ref<Stream> LogFileWriter;
};
