/*
 * Puts a level prefix before each text and passes it to the console sink at the matching level; an
 * exception goes through without a prefix.
 */
#include "framework/logging/log_mgr.h"

#include <fmt/format.h>

#include "platform/core/log_sink.h"

void LogMgr::Log(std::string_view str) {
    LogSink::Info(fmt::format("[Log]{}", str));
}

void LogMgr::LogWarning(std::string_view str) {
    LogSink::Warning(fmt::format("[Warning]{}", str));
}

void LogMgr::LogError(std::string_view str) {
    LogSink::Error(fmt::format("[Error]{}", str));
}

void LogMgr::LogExcept(const std::exception& exp) {
    LogSink::Exception(exp);
}
