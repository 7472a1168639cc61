#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace Drovik {

enum class DEBUGLEVEL { DEBUG, INFO, WARNING, ERROR, NOLOG };

/// The server client's own log: a level of its own and a time stamp, in front of `ODebug`. Any thread may call it.
class Dbg {
public:
    static std::string getHead();

    static void DEBUG_MSG(std::string_view message);
    static void INFO_MSG(std::string_view message);
    static void WARNING_MSG(std::string_view message);
    static void ERROR_MSG(std::string_view message);

    /// These two do nothing; a module that profiles replaces them.
    static void profileStart([[maybe_unused]] std::string_view name) {}
    static void profileEnd([[maybe_unused]] std::string_view name) {}

    static std::atomic<DEBUGLEVEL> debugLevel;  ///< The lowest level that is written.
};

/// `DEBUG_MSG` for destructors: it never throws, whatever the module has put in the log's place.
void LogDestruction(std::string_view message) noexcept;

}  // namespace Drovik
