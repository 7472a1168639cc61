/*
 * Downloads a URL into a file on the calling thread and reports progress to a listener. `Download`
 * checks its arguments and runs `Transfer`, which opens the exchange and the file, checks the head
 * and then calls `ReadCallBack` until the body ends. Exceptions from these steps are logged by
 * `Step`, pass up to `Download` and become a single `ExcepitonCB`.
 */
#include "boot/http/http_downloader.h"

#include <utility>

#include <fmt/format.h>

#include "framework/logging/odebug.h"
#include "platform/core/numbers.h"
#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"
#include "platform/net/http_exchange.h"
#include "platform/storage/disk_stream.h"

namespace {

constexpr int DEFAULT_TIMEOUT_MS = 30000;

const ResetHook resetTimeout(ResetStage::Game, [] { HttpDownloader::DefaultTimeout = DEFAULT_TIMEOUT_MS; });

/// Runs a step, and logs `complaint` before its exception goes on.
template <class Function>
auto Step(std::string_view complaint, const Function& step) {
    try {
        return step();
    } catch (const std::exception&) {
        ODebug::LogError(complaint, true);
        // Rethrows the same object, so that `TextOf` can still recognise an `HttpError`.
        throw;
    }
}

std::string TextOf(const std::exception& error) {
    const HttpError* http = dynamic_cast<const HttpError*>(&error);
    const bool timedOut =
        http && (http->Failure() == HttpFailure::ConnectTimedOut || http->Failure() == HttpFailure::TimedOut);
    return timedOut ? "Http download time out" : error.what();
}

}  // namespace

int HttpDownloader::DefaultTimeout = DEFAULT_TIMEOUT_MS;

HttpDownloader::HttpDownloader(Ref<IHttpDownloaderListender> listener) : m_downloaderListener(std::move(listener)) {}

void HttpDownloader::Download(const std::string& url, const std::string& filePath) {
    if (url.empty() || filePath.empty()) {
        return ReportError(fmt::format("param exception!\nurl:{}\nfilePath:{}", url, filePath));
    }
    m_downloadedSize = 0;
    // The local copy keeps the listener alive even if its callback calls `Reset`, which drops the
    // member.
    if (const auto listener = m_downloaderListener) listener->UpdateSizeCB(0, 0);
    try {
        Transfer(url, filePath);
    } catch (const std::exception& error) {
        return ReportError(TextOf(error));
    }
    ODebug::Log("End download file.");
    // Outside the `try`, so an exception from `FinishCB` does not lead to `ExcepitonCB` as well.
    if (const auto listener = m_downloaderListener) listener->FinishCB(m_downloadedSize);
}

void HttpDownloader::Reset() {
    if (const Ref<DiskStream> file = std::exchange(m_fileStream, nullptr)) file->Close();
    m_downloadedSize = 0;
    m_downloaderListener = nullptr;
}

void HttpDownloader::Transfer(const std::string& url, const std::string& filePath) {
    HttpRequest request;
    request.url = url;
    request.answerTimeout = request.readTimeout = DefaultTimeout;
    // Created before the file is opened: if this throws, a file already at `filePath` is not
    // touched.
    const Ref<HttpExchange> exchange = Step("Web Exception raised!", [&] { return HttpExchange::Create(request); });
    const Ref<DiskStream> file =
        Step("Main Exception raised!", [&] { return Make<DiskStream>(filePath, DiskStream::Mode::Overwrite); });
    // The member lets `Reset` close the file, while the local reference keeps the stream alive for
    // the loop. `forgetFile` clears the member on failure too.
    m_fileStream = file;
    const ScopeExit forgetFile([this] { m_fileStream = nullptr; });

    Step("RespCallback Exception raised!", [&] { ResponseCallBack(*exchange); });
    Step("ReadCallback Exception raised!", [&] {
        while (ReadCallBack(*exchange, *file)) {
        }
    });
}

void HttpDownloader::ResponseCallBack(HttpExchange& exchange) {
    ODebug::Log("Begin ResponseCallBack");
    const ScopeExit logEnd([] { ODebug::Log("End ResponseCallBack"); });
    // Throws before anything is read, so the text of an error page is not written to the file.
    exchange.Head().ThrowIfError();
    ODebug::Log("Begin read.");
}

// A body of 2500 bytes, read in full buffers, is reported as (1024, 1024), (1024, 2048) and (452,
// 2500). The next read gives 0 and closes the file, so it is closed before `FinishCB`.
bool HttpDownloader::ReadCallBack(HttpExchange& exchange, DiskStream& file) {
    ODebug::Log("Begin ReadCallBack");
    Bytes buffer(m_bufferSize);
    const int read = static_cast<int>(exchange.Read(buffer));
    if (read == 0) {
        file.Close();
        ODebug::Log("End ReadCallBack");
        return false;
    }
    file.Write(ByteView(buffer).first(read));
    file.Flush();
    // The count is an `int` and wraps without undefined behaviour: 2147482624 + 1024 gives
    // -2147483648.
    m_downloadedSize = WrappingAdd(m_downloadedSize, read);
    if (const auto listener = m_downloaderListener) listener->UpdateSizeCB(read, m_downloadedSize);
    return true;
}

void HttpDownloader::ReportError(const std::string& error) {
    if (const auto listener = m_downloaderListener) listener->ExcepitonCB(error);
}
