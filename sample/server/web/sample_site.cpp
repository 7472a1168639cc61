/*
 * Maps a request to a reply by its method and path alone, and keeps no state between requests. The
 * server list is built anew each time, while paths under the two CDN roots become files of the
 * same folder.
 */
#include "server/web/sample_site.h"

#include <nlohmann/json.hpp>

namespace sample {

namespace {

constexpr int LOWEST_CLIENT_VERSION = 22;

/// One entry, which a client of any platform falls back on. `origin` is the address that the client reached us by.
WebReply ServerList(const std::string& origin, const std::optional<GameServerAddress>& gameServer) {
    // The ordered kind of JSON keeps the keys in the order in which they are added here.
    nlohmann::ordered_json entry = {
        {"platform_name", "androidZelB"},
        {"file_url", origin + "/"},
        {"hotfix_url", origin + std::string(SampleSite::HOTFIX_ROOT)},
        {"check_version", LOWEST_CLIENT_VERSION},
        {"store_url", ""},
        {"notice_content", "欢迎来到示例服务器。"},
        {"notice_content_cnt", "歡迎來到示例伺服器。"},
        {"notice_content_en", "Welcome to the sample server."},
    };
    if (gameServer) {
        entry["game_host"] = gameServer->host;
        entry["game_tcp_port"] = gameServer->ports.tcp;
        entry["game_ws_port"] = gameServer->ports.webSocket;
        entry["game_kcp_port"] = gameServer->ports.kcp;
    }
    // The client gets an array even though there is just one entry, hence the explicit array call
    // around it.
    WebReply reply = WebReply::Text(nlohmann::ordered_json::array({entry}).dump());
    reply.headers["Content-Type"] = "application/json";
    return reply;
}

}  // namespace

WebReply SampleSite::operator()(const WebRequest& request) const {
    if (request.method != "GET" && request.method != "HEAD") return WebReply::Text("Only GET and HEAD.\n", 405);
    // The list repeats the host by which the client reached this server, so its URLs lead back
    // here without the site knowing its own port.
    if (request.path == SERVER_LIST) return ServerList("http://" + request.Header("host"), m_gameServer);
    for (const std::string_view root : {CDN_ROOT, HOTFIX_ROOT}) {
        // The slash belongs to the prefix, so "/hotfix/version.txt" gives the name "version.txt",
        // while "/hotfixes" matches neither root and ends in the 404 below.
        const std::string prefix = std::string(root) + "/";
        if (request.path.starts_with(prefix)) {
            return WebReply::File(m_cdnFolder, request.path.substr(prefix.size()), request);
        }
    }
    return WebReply::Text("There is no such page.\n", 404);
}

}  // namespace sample
