/*
 * Runs the update client against a real nginx over TLS. The fixture publishes one version into the
 * test CDN's folder; Serve then makes a certificate, starts nginx with that folder as its root and
 * returns the URL that the tests hand to Start or to the HTTP helper. Trust makes the client
 * accept that certificate and has to come after Serve, which writes the file it names. The access
 * log shows which byte ranges the client asked for.
 */
#include "boot/http/response_kinds.h"
#include "platform/core/crypto.h"
#include "platform/net/socket.h"
#include "platform/storage/files.h"
#include "support/child_process.h"
#include "support/eventually.h"
#include "update/update_fixture.h"

namespace {

using enum AutoUpdate::AutoUpdateErrorType;
using testing::ElementsAre;
using testing::Pair;

// Goes through fmt::format, so nginx's own braces are doubled and just {port} and {root} are
// filled in. With the daemon and the master process off, the child that was started is the server
// itself, and its handle tells whether the server still runs.
constexpr std::string_view CONFIGURATION = R"(
daemon off;
master_process off;
pid nginx.pid;
events {{}}
http {{
    client_body_temp_path temp;
    proxy_temp_path temp;
    fastcgi_temp_path temp;
    uwsgi_temp_path temp;
    scgi_temp_path temp;
    log_format ranges '$request_uri $http_range $status';
    access_log access.log ranges;
    server {{
        listen 127.0.0.1:{port} ssl;
        ssl_certificate server.pem;
        ssl_certificate_key server.key;
        ssl_client_certificate server.pem;
        ssl_verify_client optional;
        root "{root}";
        location = /who {{ return 200 "$ssl_client_verify"; }}
    }}
}})";

// Binding to port 0 lets the system choose, and the choice is read back from the socket. Nothing
// holds the port once the socket is gone.
int FreePort() {
    const Ref<TcpSocket> socket = Make<TcpSocket>(AddressFamily::IPv4);
    socket->Bind({"127.0.0.1", 0});
    return socket->LocalEndpoint().port;
}

/// The test's CDN behind a real web server, over TLS.
class NginxThreads : public UpdateFixture {
protected:
    NginxThreads() { Publish("1", {{"big.ab", big}}); }

    /// Serves with a certificate of its own making for `name`, and gives the root's URL.
    std::string Serve(const std::string& name) {
        ChildProcess openssl({"openssl", "req", "-batch", "-x509", "-newkey", "ec", "-pkeyopt",
                              "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=test", "-addext",
                              "subjectAltName=" + name, "-keyout", home / "server.key", "-out", home / "server.pem"});
        EXPECT_EQ(openssl.Wait(), 0);

        // The server cannot take port 0, and another test may get to the free port first.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int port = FreePort();
            home.Write("nginx.conf",
                       fmt::format(CONFIGURATION, fmt::arg("port", port), fmt::arg("root", cdn.files.Path().string())));
            nginx.emplace(
                std::vector<std::string>{"/usr/sbin/nginx", "-p", home.Path(), "-c", "nginx.conf", "-e", "stderr"});
            // If nginx cannot bind, it exits without a pid file, so the wait has to end on either
            // event; IsRunning then tells them apart.
            EXPECT_TRUE(Eventually([&] { return FileExists(home / "nginx.pid") || !nginx->IsRunning(); }));
            if (nginx->IsRunning()) return fmt::format("HTTPS://127.0.0.1:{}", port);
        }
        throw std::runtime_error("nginx does not start");
    }

    void Trust() { HttpExchange::SetTrustedRoots(home / "server.pem"); }

    const std::string big = Noise(500'000);
    TempFolder home;
    // Declared after the folder so that it is destroyed before it: the server goes first, then the
    // directory it runs in.
    std::optional<ChildProcess> nginx;
};

TEST_F(NginxThreads, DownloadIsResumedOverTls) {
    // Leaves the client with 123456 of the 500000 bytes, which is where the range request to nginx
    // has to begin.
    Spoil(big, [](sample::WebReply& reply) { reply.cutAfter = 123'456; });
    ASSERT_FALSE(Run().Ended());

    const std::string root = Serve("IP:127.0.0.1");
    Trust();
    Start(1, root);
    EXPECT_TRUE(Finish().Ended());
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));
    // The fields follow the log format "ranges": path, Range header, status. A 206 shows that
    // nginx sent only the remainder.
    const std::string resumed = fmt::format("/1/{} bytes=123456- 206\n", Md5Hex(big));
    ASSERT_TRUE(Eventually([&] { return home.Read("access.log").ends_with(resumed); })) << home.Read("access.log");
    EXPECT_THAT(home.Read("access.log"), testing::StartsWith("/version.txt - 200\n"));
}

TEST_F(NginxThreads, CertificateForAnotherHostIsRefused) {
    const std::string root = Serve("DNS:elsewhere.example");
    Trust();
    Start(1, root);
    EXPECT_THAT(Finish().errors, ElementsAre(Pair(auError_NoGetVersion, -1)));
    EXPECT_TRUE(log.Has("subject name")) << testing::PrintToString(log.Lines());
    EXPECT_THAT(OnDisk(), testing::IsEmpty());
}

TEST_F(NginxThreads, CertificateThatNobodyVouchesForIsRefused) {
    // Trust is not called, so the self-signed certificate has no root to lead to, though its
    // address is right.
    Start(1, Serve("IP:127.0.0.1"));
    EXPECT_THAT(Finish().errors, ElementsAre(Pair(auError_NoGetVersion, -1)));
    EXPECT_TRUE(log.Has("certificate problem")) << testing::PrintToString(log.Lines());
}

TEST_F(NginxThreads, ClientShowsItsCertificate) {
    using namespace QvHttpClient;
    const std::string root = Serve("IP:127.0.0.1");
    Trust();
    const Ref<HttpClientStrResponse> response = Make<HttpClientStrResponse>(64);
    HttpHelper::OpenUrl(root + "/who", response, nullptr, nullptr, "", false,
                        {{home.Read("server.pem"), home.Read("server.key")}});
    ASSERT_TRUE(TickUntil([] { return HttpHelper::RunCount() == 0; }));
    // The server's own certificate doubles as the client's, because the configuration also names
    // server.pem as the authority for clients. SUCCESS is nginx's word for a client certificate
    // that it verified.
    EXPECT_EQ(response->Txt(), "SUCCESS");
}

}  // namespace
