#pragma once

#include <string>

namespace AutoUpdate {
class AutoUpdateMgr;
}

// What both update passes of the boot share.

inline constexpr float UPDATE_CONNECT_TIME_OUT = 5;  ///< Seconds.
inline constexpr int UPDATE_FILE_BUFFER = 65536;     ///< Bytes.

/// From 0 to 1: the megabytes that have arrived over those to download. Without a total, 1 once there is any progress.
float ProgressOf(const AutoUpdate::AutoUpdateMgr& updates);

/// "3.25M/12.50M".
std::string MegabytesOf(const AutoUpdate::AutoUpdateMgr& updates);
