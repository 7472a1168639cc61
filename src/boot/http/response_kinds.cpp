/*
 * Decides where the bytes of a response go: into memory, to be read there as text or as a picture,
 * or straight into a file. Flush takes each piece from the shared buffer, End completes the body
 * and DoClose lets go of the working stream. The memory kinds publish the body at End under a
 * lock, while the file kind opens its file at first use.
 */
#include "boot/http/response_kinds.h"

#include <algorithm>
#include <utility>

#include "platform/assets/texture.h"
#include "platform/core/log_sink.h"
#include "platform/net/http_exchange.h"
#include "platform/storage/disk_stream.h"
#include "platform/text/unicode.h"

namespace QvHttpClient {

Bytes HttpClientMemoryResponse::Body() const {
    const std::scoped_lock lock(m_Lock);
    return m_Body;
}

void HttpClientMemoryResponse::Flush(int read) {
    m_Stream.insert(m_Stream.end(), m_Buf.begin(), m_Buf.begin() + read);
}

void HttpClientMemoryResponse::End() {
    const std::scoped_lock lock(m_Lock);
    // Readers see either nothing or the whole body, and the gathered bytes are moved rather than
    // copied.
    m_Body = std::exchange(m_Stream, {});
}

void HttpClientMemoryResponse::DoClose() {
    HttpClientResponse::DoClose();
    m_Stream = Bytes();
}

std::string HttpClientStrResponse::Txt() const {
    return DecodeText(AsText(Body()));
}

HttpClientPicResponse::HttpClientPicResponse(int width, int height, bool isReadable, int bufSize)
    : HttpClientMemoryResponse(bufSize), m_Width(width), m_Height(height), m_IsReadable(isReadable) {}

Ref<Texture> HttpClientPicResponse::GeneratorTexture() {
    // After a failed decoding the texture is still null, so the next call tries again.
    if (m_Texture || m_Width <= 0 || m_Height <= 0) return m_Texture;
    if (const Bytes picture = Body(); !picture.empty()) {
        RunGuarded([&] { m_Texture = Make<Texture>("", DecodePng(picture)); });
    }
    return m_Texture;
}

HttpClientFileStream::HttpClientFileStream(std::string fileName, std::int64_t startPos, int bufSize)
    : HttpClientResponse(bufSize),
      m_WriteFileName(std::move(fileName)),
      m_Process(std::max<std::int64_t>(startPos, 0)) {}

std::int64_t HttpClientFileStream::FilePos() const {
    const std::int64_t read = ReadBytes();  // First: the start position is settled before any byte is counted.
    return StartPos() + read;
}

void HttpClientFileStream::Begin(const HttpHead& head) {
    // This has to be settled before the file is opened. With a start of 500 and a reply that holds
    // the whole file, the position falls to 0 and the file is overwritten instead of being filled
    // from byte 500 on.
    if (head.status != HttpHead::PARTIAL_CONTENT) m_Process = 0;
}

void HttpClientFileStream::Flush(int read) {
    DiskStream& file = OpenFile();
    file.Write(ByteView(m_Buf).first(read));
    file.Flush();
}

void HttpClientFileStream::End() {
    OpenFile().Close();  // An empty body makes an empty file.
}

void HttpClientFileStream::DoClose() {
    HttpClientResponse::DoClose();
    m_Stream = nullptr;
}

DiskStream& HttpClientFileStream::OpenFile() {
    if (!m_Stream) {
        const DiskStream::Mode mode = m_Process == 0 ? DiskStream::Mode::Overwrite : DiskStream::Mode::Update;
        m_Stream = Make<DiskStream>(m_WriteFileName, mode);
        m_Stream->MoveTo(m_Process);
    }
    return *m_Stream;
}

}  // namespace QvHttpClient
