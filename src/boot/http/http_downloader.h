#pragma once

#include <string>
#include <string_view>

#include "platform/core/object.h"

class DiskStream;
class HttpExchange;

/// Hears of a download, on the thread that runs it. Exactly one of the last two calls ends it.
class IHttpDownloaderListender {
public:
    virtual ~IHttpDownloaderListender() = default;

    virtual void UpdateSizeCB(int currBlockSize, int totalDownloaded) = 0;
    virtual void FinishCB(int totalSize) = 0;
    virtual void ExcepitonCB(const std::string& error) = 0;
};

/// Downloads one URL into one file while the caller waits, so it is not for the main thread.
class HttpDownloader : public Object {
public:
    /// Milliseconds for which the server may stay silent.
    static int DefaultTimeout;

    explicit HttpDownloader(Ref<IHttpDownloaderListender> listener);

    /// Failures go to the listener, a body that stops short too. The file then holds what had come.
    void Download(const std::string& url, const std::string& filePath);
    /// Closes the file and forgets the size and the listener.
    void Reset();

private:
    /// Throws whatever fails, once it has logged which step it was.
    void Transfer(const std::string& url, const std::string& filePath);
    void ResponseCallBack(HttpExchange& exchange);
    /// False at the end of the body.
    bool ReadCallBack(HttpExchange& exchange, DiskStream& file);
    void ReportError(const std::string& error);

    Ref<IHttpDownloaderListender> m_downloaderListener;
    int m_bufferSize = 1024;
    int m_downloadedSize = 0;
    Ref<DiskStream> m_fileStream;
};
