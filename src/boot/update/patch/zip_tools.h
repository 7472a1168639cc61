#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class ResInstall;
class ResListFile;

/// Unpacks one patch archive at a time for the persistent folder, on a thread of its own, and works out what an
/// archive has to hold. The files are staged beside the installed ones, to go in with the rest of the update. Any
/// thread may read the status and the progress; the rest is for the main thread.
class ZipTools {
public:
    enum class UnCompressStatus { unCompNone, unComping, unCompError, unCompFinished };

    /// An archive's key in the patch index.
    static std::string GetZipFileName(std::string_view oldVersion, std::string_view newVersion);

    /// Stops what is being unpacked, and starts on this archive. Nothing for an empty name. It ends `unCompFinished`
    /// only when every byte of every entry was staged: an archive that cannot be read, holds nothing, or has an entry
    /// that was left out for lying outside the folder ends `unCompError`, as does a file error.
    static void UnCompress(const std::string& zipFileName);
    /// Once it ended `unCompFinished`, the staged files, which go in when this commits; nothing otherwise. What is not
    /// taken is forgotten with the next reset.
    static std::unique_ptr<ResInstall> TakeUnpacked();
    /// From 0 to 1 while unpacking, and 0 again afterwards.
    static float UnCompressProcess();
    static UnCompressStatus UnStatus() { return m_UnStatus; }
    static void SetUnStatus(UnCompressStatus value) { m_UnStatus = value; }
    /// The bytes written so far.
    static std::int64_t FileRead() { return m_FileRead; }
    static void SetFileRead(std::int64_t value) { m_FileRead = value; }

    /// Stops the worker and waits for it, which closes the archive and the file that it was writing, and forgets what
    /// it staged. Work that was stopped has the status `unCompNone`.
    static void ResetUnCompressThread();
    static void ResetUnCompress() { ResetUnCompressThread(); }

    /// The content MD5s that the new list has and the old one has not under the same key; nothing when there is none.
    static std::optional<std::vector<std::string>> CompareDiffList(const ResListFile* oldFileList,
                                                                   const ResListFile* newFileList);
    /// Hands the changed files of the CDN tree in `outDir` to `Compress`. False when something is missing or nothing
    /// has changed.
    static bool BuildVersionZip(const std::string& outDir, const std::string& oldVersion, const std::string& newVersion,
                                const ResListFile* oldFileList, const ResListFile* newFileList,
                                const std::string& fileListFileName);
    /// The client writes no archives, so this does nothing unless the module replaces it.
    static void Compress(const std::string& zipFileName, const std::vector<std::string>& files);

private:
    static UnCompressStatus UnCompressThreadProc(const std::stop_token& stop, const std::string& zipFileName,
                                                 const std::string& writePath);

    static std::atomic<std::int64_t> m_FileRead;
    static std::atomic<std::int64_t> m_AllFileRead;  ///< The sum of the entries' sizes.
    static std::atomic<UnCompressStatus> m_UnStatus;
    static std::unique_ptr<ResInstall> m_Unpacked;  ///< Set by the worker before it gives its status.
    static std::jthread m_UnCompressThread;
};
