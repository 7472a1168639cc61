#pragma once

/// This client's version number. The server list names the lowest that may play, and the first start of a higher one
/// discards what the earlier client had downloaded.
inline constexpr int CLIENT_VERSION = 22;
