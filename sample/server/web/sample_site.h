#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "server/game/game_ports.h"
#include "server/web/web_message.h"

namespace sample {

/// Where the game server listens, as the server list tells the client.
struct GameServerAddress {
    std::string host;
    GamePorts ports;
};

/// What the client asks of the web before it logs in: the server list, and the CDN tree under both roots. The boot
/// updates from the first root, and then from the second, which the server list names.
class SampleSite {
public:
    static constexpr std::string_view CDN_ROOT = "/outPath/Android";
    static constexpr std::string_view HOTFIX_ROOT = "/hotfix";
    static constexpr std::string_view SERVER_LIST = "/d_svrlist.py.serverinfo_global.json";

    /// `cdnFolder` holds "version.txt". It is read at every request, so it can be packed anew meanwhile.
    explicit SampleSite(std::filesystem::path cdnFolder, std::optional<GameServerAddress> gameServer = {})
        : m_cdnFolder(std::move(cdnFolder)), m_gameServer(std::move(gameServer)) {}

    WebReply operator()(const WebRequest& request) const;

private:
    std::filesystem::path m_cdnFolder;
    std::optional<GameServerAddress> m_gameServer;  ///< Left out of the server list when there is none.
};

}  // namespace sample
