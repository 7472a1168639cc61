/*
 * Logs the two misuse errors of the listener template, each with a stack trace in the file.
 */
#include "framework/listeners/listener_registry.h"

#include "framework/logging/odebug.h"

namespace detail {

void LogListenerRegisteredTwice() {
    ODebug::LogError("重复注册", true);
}

void LogListenerNotRegistered() {
    ODebug::LogError("没注册过！", true);
}

}  // namespace detail
