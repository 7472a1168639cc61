/*
 * Unpacks one archive on a worker thread into a ResInstall and commits it at the end. Execute
 * leaves the outcome in the status, which End reads to tell the handler after deleting the archive
 * if asked to.
 */
#include "boot/update/patch/un_zip_thread.h"

#include <utility>

#include "boot/update/files/res_install.h"
#include "boot/update/patch/unpack_archive.h"
#include "platform/core/log_sink.h"
#include "platform/storage/files.h"
#include "platform/storage/zip_archive.h"

namespace Utils {

UnZipThread::UnZipThread(std::string fileName, std::string exportDir, bool isUnZipDelete, EndHandler onEnd)
    : OnZipedEnd(std::move(onEnd)),
      m_FileName(std::move(fileName)),
      m_ExportDir(std::move(exportDir)),
      m_UnZipDelete(isUnZipDelete) {
    if (FileExists(m_FileName)) {
        Start();
    } else {
        SetStatus(UnZipStatus::uzFail);
        // This call comes from inside the constructor, so the handler cannot yet rely on the
        // caller's pointer to the new object.
        if (OnZipedEnd) OnZipedEnd(false);
    }
}

void UnZipThread::End() {
    if (m_UnZipDelete) RunGuarded([this] { RemoveRegularFile(m_FileName); });
    if (OnZipedEnd) OnZipedEnd(Status() == UnZipStatus::uzOk);
}

void UnZipThread::Execute() {
    SetStatus(UnZipStatus::uzDoing);
    bool finished = false;
    // An exception leaves `finished` false, which gives uzFail.
    RunGuarded([&] { finished = UnZip(); });
    SetStatus(finished ? UnZipStatus::uzOk : UnZipStatus::uzFail);
    Abort();
}

bool UnZipThread::UnZip() {
    const ZipReader archive{std::filesystem::path(m_FileName)};
    m_Cur = m_Cnt = 0;
    for (const ZipEntry& entry : archive.Entries()) {
        if (entry.size > 0) m_Cnt += static_cast<double>(entry.compressedSize);
    }
    ResInstall install{std::filesystem::path(m_ExportDir)};
    const bool finished = UnpackArchive(archive, install, [this](const ZipEntry& entry, std::size_t pieceSize) {
        // Converts unpacked bytes to packed ones: 2048 bytes of an entry of 8192 that was packed
        // into 4096 add 1024.
        m_Cur += static_cast<double>(pieceSize * entry.compressedSize) / static_cast<double>(entry.size);
        SetProcess(static_cast<float>(m_Cur / m_Cnt));
        return IsThreadRuning();
    });
    if (finished) install.Commit();
    return finished;
}

}  // namespace Utils
