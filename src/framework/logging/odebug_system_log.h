#pragma once

#include <string_view>

#include "framework/singleton_static.h"
#include "platform/core/log_sink.h"

/// Copies the platform's own log messages into the log file, for whoever hands them over.
class ODebugSystemLog : public SingletonStatic<ODebugSystemLog> {
public:
    void Init() override {}
    void UnInit() override {}

    void appLogMessageReceived(std::string_view condition, std::string_view stackTrace, LogLevel type);
};
