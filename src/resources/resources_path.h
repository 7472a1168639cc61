#pragma once

#include <string>
#include <string_view>

/// The platform's folders as texts. The first use fixes them and logs four of them. All but `dataPath` end in "/".
class ResourcesPath {
public:
    static constexpr std::string_view PlatformKey = "Android";

    static std::string dataPath();
    static std::string streamingAssetsPath();
    static std::string WritePath();
    static std::string LocalBasePath();
    static std::string LocalDataPath();
    static std::string LocalTempPath();
};
