/*
 * Unpacks an archive on a worker thread into a staged ResInstall, and publishes status and byte
 * counts through static atomics for others to poll. The worker stores the install before it sets
 * unCompFinished, so a caller waits for that status before it calls TakeUnpacked. Each start or
 * reset first stops and joins the previous worker. Apart from that, two file lists are compared by
 * content MD5 to collect the paths that a version archive needs.
 */
#include "boot/update/patch/zip_tools.h"

#include <chrono>

#include <fmt/format.h>

#include "boot/update/files/res_install.h"
#include "boot/update/files/res_list_file.h"
#include "boot/update/patch/unpack_archive.h"
#include "framework/file_path_mgr.h"
#include "platform/core/log_sink.h"
#include "platform/storage/zip_archive.h"
#include "platform/text/strings.h"

namespace {

// A pause after each piece keeps the worker from hogging the disk and processor; at 2048 bytes a
// piece it caps the speed near 2 MB per second.
constexpr std::chrono::milliseconds PAUSE_BETWEEN_PIECES(1);

const ResetHook stopUnpacking(ResetStage::Threads, [] {
    // The reset joins the worker first, since the worker's last act is to write its own status
    // over whatever is there.
    ZipTools::ResetUnCompress();
    ZipTools::SetUnStatus(ZipTools::UnCompressStatus::unCompNone);
});

}  // namespace

std::atomic<std::int64_t> ZipTools::m_FileRead = 0;
std::atomic<std::int64_t> ZipTools::m_AllFileRead = 0;
std::atomic<ZipTools::UnCompressStatus> ZipTools::m_UnStatus = UnCompressStatus::unCompNone;
std::unique_ptr<ResInstall> ZipTools::m_Unpacked;
// Defined after the fields that the worker uses, so at exit it is destroyed, and thereby joined,
// before them.
std::jthread ZipTools::m_UnCompressThread;

std::string ZipTools::GetZipFileName(std::string_view oldVersion, std::string_view newVersion) {
    return fmt::format("{}-{}", oldVersion, newVersion);
}

void ZipTools::UnCompress(const std::string& zipFileName) {
    if (zipFileName.empty()) return;
    // Has to precede the new status, which the old worker could otherwise overwrite as it ends.
    ResetUnCompress();
    m_UnStatus = UnCompressStatus::unComping;
    m_UnCompressThread =
        std::jthread([zipFileName, writePath = FilePathMgr::Instance().WritePath()](const std::stop_token& stop) {
            // Stays in force when the procedure throws.
            UnCompressStatus status = UnCompressStatus::unCompError;
            RunGuarded([&] { status = UnCompressThreadProc(stop, zipFileName, writePath); });
            // Cleared before the status is set, so whoever sees the outcome no longer sees old
            // counts.
            m_FileRead = m_AllFileRead = 0;
            m_UnStatus = status;
        });
}

ZipTools::UnCompressStatus ZipTools::UnCompressThreadProc(const std::stop_token& stop, const std::string& zipFileName,
                                                          const std::string& writePath) {
    const ZipReader archive{std::filesystem::path(zipFileName)};
    // Entries of 3000 and 5000 bytes make a total of 8000. If the second is left out, just 3000
    // are written and the archive is turned down below.
    for (const ZipEntry& entry : archive.Entries()) {
        m_AllFileRead += static_cast<std::int64_t>(entry.size);
    }
    auto install = std::make_unique<ResInstall>(writePath);
    const bool finished = UnpackArchive(archive, *install, [&](const ZipEntry&, std::size_t pieceSize) {
        m_FileRead += static_cast<std::int64_t>(pieceSize);
        std::this_thread::sleep_for(PAUSE_BETWEEN_PIECES);
        return !stop.stop_requested();
    });
    if (!finished) return UnCompressStatus::unCompNone;
    // An entry that was left out, or an archive without a byte, is no patch that can be trusted.
    if (m_AllFileRead < 1 || m_FileRead < m_AllFileRead) return UnCompressStatus::unCompError;
    m_Unpacked = std::move(install);
    return UnCompressStatus::unCompFinished;
}

float ZipTools::UnCompressProcess() {
    // Read once, because the worker may set the counter to zero between the test and the division.
    const std::int64_t total = m_AllFileRead;
    return total > 0 ? static_cast<float>(m_FileRead) / static_cast<float>(total) : 0;
}

std::unique_ptr<ResInstall> ZipTools::TakeUnpacked() {
    return std::move(m_Unpacked);
}

void ZipTools::ResetUnCompressThread() {
    // Assigning an empty jthread requests a stop and joins the old one. The fields below are
    // cleared after that, as the worker writes to them too.
    m_UnCompressThread = {};
    m_Unpacked.reset();
    m_FileRead = m_AllFileRead = 0;
}

std::optional<std::vector<std::string>> ZipTools::CompareDiffList(const ResListFile* oldFileList,
                                                                  const ResListFile* newFileList) {
    if (!newFileList) return std::nullopt;
    std::vector<std::string> changed;
    for (const auto& [key, info] : newFileList->GetIter()) {
        // Without an old list every entry counts as changed. Two changed keys with the same
        // content put its MD5 in twice.
        if (!oldFileList || oldFileList->GetFileContentMd5(key) != info.fileContentMd5) {
            changed.push_back(info.fileContentMd5);
        }
    }
    return changed.empty() ? std::nullopt : std::optional(changed);
}

bool ZipTools::BuildVersionZip(const std::string& outDir, const std::string& oldVersion, const std::string& newVersion,
                               const ResListFile* oldFileList, const ResListFile* newFileList,
                               const std::string& fileListFileName) {
    if (outDir.empty() || oldVersion.empty() || newVersion.empty() || !oldFileList) return false;
    std::optional<std::vector<std::string>> files = CompareDiffList(oldFileList, newFileList);
    if (!files) return false;
    if (!fileListFileName.empty()) {
        // Lower case serves the test alone: List.TXT stays as it is, while list becomes list.txt.
        files->push_back(ToLower(fileListFileName).ends_with(".txt") ? fileListFileName : fileListFileName + ".txt");
    }
    for (std::string& file : *files) {
        // With /out as the folder and 1.1 as the new version, ab12 becomes /out/1.1/ab12.
        file = std::filesystem::absolute(fmt::format("{}/{}/{}", outDir, newVersion, file)).lexically_normal();
    }
    Compress(fmt::format("{}/{}.zip", outDir, GetZipFileName(oldVersion, newVersion)), *files);
    return true;
}

void ZipTools::Compress([[maybe_unused]] const std::string& zipFileName,
                        [[maybe_unused]] const std::vector<std::string>& files) {}
