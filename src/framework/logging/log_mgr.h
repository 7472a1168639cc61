#pragma once

#include <exception>
#include <string_view>

#include "framework/singleton_static.h"

/// The log of resource management: prefixed lines, on the console only.
class LogMgr : public SingletonStatic<LogMgr> {
public:
    void Log(std::string_view str);
    void LogWarning(std::string_view str);
    void LogError(std::string_view str);
    void LogExcept(const std::exception& exp);
};
