// The half of `AutoUpdateMgr` that reads version texts and changes the persistent folder.

#include <fmt/format.h>

#include "boot/update/auto_update_mgr.h"
#include "boot/update/files/res_install.h"
#include "boot/update/files/update_folder.h"
#include "platform/storage/files.h"
#include "platform/text/strings.h"

namespace AutoUpdate {

namespace {

/// Spaces before a line's "=" are forgiven in the installed version file, and not in the CDN's.
enum class KeySpaces { Significant, Ignored };

/// The value of the last line of version text that has this key; empty when there is none.
std::string VersionValue(std::string_view content, std::string_view wanted, KeySpaces spaces) {
    std::string value;
    for (const std::string& piece : SplitNonEmpty(content, '\n')) {
        const std::string_view line = TrimmedView(piece);
        const std::size_t equals = line.find('=');
        if (equals == line.npos) continue;
        const std::string_view key = line.substr(0, equals);
        if (EqualIgnoringCase(spaces == KeySpaces::Ignored ? TrimmedView(key) : key, wanted)) {
            value = Trim(line.substr(equals + 1));
        }
    }
    return value;
}

std::string TextOrNothing(const std::filesystem::path& file) {
    return FileExists(file) ? ReadTextFile(file) : "";
}

}  // namespace

bool AutoUpdateMgr::GetResVer(std::string_view content, std::string& ver, std::string& fileListMd5,
                              std::string& zipMd5) {
    ver = VersionValue(content, "res", KeySpaces::Significant);
    fileListMd5 = VersionValue(content, "fileList", KeySpaces::Significant);
    zipMd5 = VersionValue(content, "zip", KeySpaces::Significant);
    return content.find_first_not_of('\n') != content.npos;
}

bool AutoUpdateMgr::GetResVerByFileName(const std::string& fileName, std::string& ver, std::string& fileListMd5,
                                        std::string& zipMd5) {
    return GetResVer(TextOrNothing(fileName), ver, fileListMd5, zipMd5);
}

void AutoUpdateMgr::GetResZipFileMd5(std::string_view content, std::string& zipMd5) const {
    constexpr std::string_view PREFIX = "zip=";
    zipMd5.clear();
    for (const std::string& piece : SplitNonEmpty(content, '\n')) {
        const std::string_view line = TrimmedView(piece);
        if (!StartsWithIgnoringCase(line, PREFIX)) continue;
        zipMd5 = Trim(line.substr(PREFIX.size()));
        return;
    }
}

void AutoUpdateMgr::LoadServerResVer(std::string_view content) {
    std::string ver, fileListMd5, zipMd5;
    if (!GetResVer(content, ver, fileListMd5, zipMd5)) return;
    CurrServeResrVersion = ver;
    ServerFileListContentMd5 = fileListMd5;
    ServerZipVerMd5 = zipMd5;
}

void AutoUpdateMgr::LoadLocalState() {
    const std::string version = TextOrNothing(PersistentFile(_cVersionTxt));
    LocalResVersion = VersionValue(version, "res", KeySpaces::Ignored);
    LocalFileListContentMd5 = VersionValue(version, "fileList", KeySpaces::Ignored);
    m_LocalResListFile.LoadFromFile(PersistentFile(_cFileListTxt));
    m_UpdateFile.LoadFromFile(PersistentFile(_cUpdateTxt));
}

bool AutoUpdateMgr::IsVersionTxtNoUpdate() const {
    return EqualIgnoringCase(LocalResVersion, CurrServeResrVersion);
}

bool AutoUpdateMgr::IsFileListNoUpdate() const {
    return EqualIgnoringCase(LocalFileListContentMd5, ServerFileListContentMd5);
}

void AutoUpdateMgr::UpdateToUpdateTxt(const std::vector<ResListFile::ResDiffInfo>& newInfos) {
    if (m_UpdateFile.UpdateToRemoveFiles(newInfos)) m_UpdateFile.SaveToLastFile();
}

void AutoUpdateMgr::RemoveLocalFilesFromDiffServerFileList(ResInstall& install) {
    if (m_ServerResListFile.GetIter().empty()) return;
    for (const ResListFile::ResDiffInfo& local : m_LocalResListFile.AllToDiffInfos()) {
        if (m_ServerResListFile.GetIter().contains(local.fileName)) continue;
        m_LocalResListFile.RemoveKey(local.fileName);
        install.Remove(local.fileName);
    }
}

void AutoUpdateMgr::ChangeUpdateFileNames(ResInstall& install) {
    for (const auto& [contentMd5, item] : m_UpdateFile.GetIter()) {
        const auto* keys = FindValue(m_ServerResListFile.GetFileContentMd5Iter(), contentMd5);
        const std::filesystem::path download = PersistentFile(contentMd5);
        if (!keys || !FileExists(download)) continue;
        for (const std::string& key : *keys) {
            install.PutFile(key, download);
        }
        // Unless the content's name is also the key of an installed file.
        if (!m_ServerResListFile.GetIter().contains(contentMd5)) install.DropAfter(contentMd5);
    }
}

void AutoUpdateMgr::ServerFileListToClientFileList(ResInstall& install) {
    if (m_ServerResListFile.GetIter().empty()) return;
    m_LocalResListFile.Load(m_ServerResListFile);
    m_ServerResListFile.Clear();
    install.PutText(std::string(_cFileListTxt), m_LocalResListFile.ToText());
}

void AutoUpdateMgr::KeepUnpacked(std::unique_ptr<ResInstall> install) {
    m_Unpacked = std::move(install);
}

std::unique_ptr<ResInstall> AutoUpdateMgr::TakeUnpacked() {
    return std::move(m_Unpacked);
}

void AutoUpdateMgr::ServerResVerToClientResVer(ResInstall& install) {
    if (IsVersionNoUpdate()) return;
    install.PutText(std::string(_cVersionTxt),
                    fmt::format("res={}\r\nfileList={}", CurrServeResrVersion, ServerFileListContentMd5));
    LocalResVersion = CurrServeResrVersion;
    LocalFileListContentMd5 = ServerFileListContentMd5;
}

void AutoUpdateMgr::RemoveUpdateTxt() {
    m_UpdateFile.Clear();
    RemoveRegularFile(PersistentFile(_cUpdateTxt));
}

}  // namespace AutoUpdate
