/*
 * Reads a file on the loading thread and, when it looks like an archive, lists it there too.
 * `Advance` then takes over the bytes or makes the bundle on the main thread.
 */
#include "platform/assets/stores/file_request.h"

#include "platform/assets/stores/folder_store.h"
#include "platform/storage/zip_archive.h"
#include "platform/text/unicode.h"

namespace {

constexpr std::string_view FILE_SCHEME = "file://";

}  // namespace

FileRequest::FileRequest(std::string_view address)
    : m_path(address.substr(address.starts_with(FILE_SCHEME) ? FILE_SCHEME.size() : 0)) {
    RunOnLoadingThread([this] { Read(); });
}

std::string FileRequest::Text() const {
    return DecodeText(WithoutByteOrderMark(AsText(m_content)));
}

void FileRequest::Read() {
    try {
        m_readContent = ReadContentFile(m_path, MAX_BUNDLE_BYTES);
    } catch (const std::exception&) {
        return;  // Callers ask for files that need not be there.
    }
    if (ZipReader::LooksLikeArchive(m_readContent)) {
        // Moves the bytes into the archive, which leaves the content empty even when the archive
        // turns out to be bad.
        m_bundleFiles = Bundle::ListFiles(m_path, [this] { return std::exchange(m_readContent, {}); });
    }
}

bool FileRequest::Advance() {
    m_content = std::move(m_readContent);
    if (const auto files = std::exchange(m_bundleFiles, std::nullopt)) m_bundle = Make<Bundle>(m_path, *files);
    return true;
}
