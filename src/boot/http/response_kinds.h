#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "boot/http/http_client_response.h"

class DiskStream;
class Texture;

namespace QvHttpClient {

/// Gathers the whole body in memory.
class HttpClientMemoryResponse : public HttpClientResponse {
public:
    explicit HttpClientMemoryResponse(int bufSize) : HttpClientResponse(bufSize) {}

    /// Empty until the body has ended.
    Bytes Body() const;

protected:
    void Flush(int read) override;
    void End() override;
    void DoClose() override;

private:
    Bytes m_Stream;
    mutable std::mutex m_Lock;  ///< Guards `m_Body`.
    Bytes m_Body;
};

/// A body that is UTF-8 text.
class HttpClientStrResponse : public HttpClientMemoryResponse {
public:
    explicit HttpClientStrResponse(int bufSize) : HttpClientMemoryResponse(bufSize) {}

    /// Empty until the body has ended.
    std::string Txt() const;
};

/// A body that is a PNG file.
class HttpClientPicResponse : public HttpClientMemoryResponse {
public:
    HttpClientPicResponse(int width, int height, bool isReadable, int bufSize);

    /// The same texture on every call, of the picture's own size. Null without a width and a height, before the body
    /// has ended, and when it is no picture, which is logged. Main thread only.
    Ref<Texture> GeneratorTexture();

    /// What was asked for. A texture's pixels can always be read.
    bool IsReadable() const { return m_IsReadable; }

private:
    int m_Width;
    int m_Height;
    bool m_IsReadable;
    Ref<Texture> m_Texture;
};

/// Writes the body straight to a file: into a new one, or from the start position on into what is there.
class HttpClientFileStream : public HttpClientResponse {
public:
    HttpClientFileStream(std::string fileName, std::int64_t startPos, int bufSize);

    const std::string& WriteFileName() const { return m_WriteFileName; }
    /// Falls to 0 when the server sends the whole file in place of the rest.
    std::int64_t StartPos() const { return m_Process; }
    /// How much of the file is on disk.
    std::int64_t FilePos() const;

protected:
    void Begin(const HttpHead& head) override;
    void Flush(int read) override;
    void End() override;
    void DoClose() override;

private:
    DiskStream& OpenFile();

    const std::string m_WriteFileName;
    std::atomic<std::int64_t> m_Process;
    Ref<DiskStream> m_Stream;
};

}  // namespace QvHttpClient
