/*
 * Asks the host by method name for facts about the package and the device; the answers come as
 * text.
 */
#include "boot/update/apk/apk_native.h"

#include "platform/core/log_sink.h"
#include "platform/host/host.h"
#include "platform/text/number_text.h"

namespace QvLib::ApkUpdate {

int ApkNative::GetCurrentVersionCode() {
    const std::string text = Host::Current()->CallStatic("GetCurrentVersionCode");
    // Logged before it is parsed, so an answer that ends as -1 can still be read in the log.
    LogSink::Info("current VersionCode: " + text);
    return TryParseNumber<int>(text).value_or(-1);
}

std::string ApkNative::GetSDCardPath() {
    return Host::Current()->CallStatic("GetSDCardPath");
}

}  // namespace QvLib::ApkUpdate
