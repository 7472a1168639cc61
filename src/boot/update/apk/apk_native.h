#pragma once

#include <string>

namespace QvLib::ApkUpdate {

/// What the host can tell about the installed package.
class ApkNative {
public:
    /// -1 when the host's answer is no number.
    static int GetCurrentVersionCode();
    static std::string GetSDCardPath();
};

}  // namespace QvLib::ApkUpdate
