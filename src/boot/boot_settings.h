#pragma once

#include <string>

/// Where the boot looks for its servers, and which product this is. The application sets these before the first scene,
/// from the build's settings and its options. Until then, and after a reset, they are empty.
class BootSettings {
public:
    /// The root of the first update pass; it ends in "/outPath/Android".
    static const std::string& CdnRoot();
    static void SetCdnRoot(std::string url);

    /// The folder of the server list. The setter adds the final "/" if it is missing.
    static const std::string& BaseUrl();
    static void SetBaseUrl(std::string url);

    static int GameId();
    static void SetGameId(int id);
};
