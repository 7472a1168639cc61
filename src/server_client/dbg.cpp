#include "server_client/dbg.h"

#include "framework/logging/odebug.h"
#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/text/date_time.h"

namespace Drovik {

namespace {

const ResetHook resetLevel(ResetStage::Game, [] { Dbg::debugLevel = DEBUGLEVEL::DEBUG; });

}  // namespace

std::atomic<DEBUGLEVEL> Dbg::debugLevel = DEBUGLEVEL::DEBUG;

std::string Dbg::getHead() {
    return WallClock::Local().Text("[yyyy-MM-dd HH:mm:ss fff] ");
}

void Dbg::DEBUG_MSG(std::string_view message) {
    if (debugLevel <= DEBUGLEVEL::DEBUG) ODebug::Log(getHead().append(message));
}

void Dbg::INFO_MSG(std::string_view message) {
    if (debugLevel <= DEBUGLEVEL::INFO) ODebug::Log(getHead().append(message));
}

void Dbg::WARNING_MSG(std::string_view message) {
    if (debugLevel <= DEBUGLEVEL::WARNING) ODebug::LogWarning(getHead().append(message));
}

void Dbg::ERROR_MSG(std::string_view message) {
    if (debugLevel <= DEBUGLEVEL::ERROR) ODebug::LogError(getHead().append(message), /*bPrintStack=*/true);
}

void LogDestruction(std::string_view message) noexcept {
    RunGuarded([&] { Dbg::DEBUG_MSG(message); });
}

}  // namespace Drovik
