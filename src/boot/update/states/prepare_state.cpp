/*
 * Brings the persistent folder into a state the update can start from, one callback after another.
 * Enter works out the paths and starts reading the packaged version file; the cleanup and the
 * first install run when that read ends, and a second read follows if no file list is there. The
 * cleanup has to come before the installs, since they fill in just the files that are missing, and
 * it is the cleanup that removes outdated ones.
 */
#include "boot/update/states/prepare_state.h"

#include "boot/client_version.h"
#include "boot/update/files/res_install.h"
#include "boot/update/files/update_folder.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "resources/tasks/www_file_load_task.h"

namespace AutoUpdate {

namespace {

constexpr std::string_view BUNDLE_INDEX = "AssetBundles.xml";
constexpr std::string_view LAST_RESET_KEY = "LocalCurVersion";

void InstallIfMissing(const WWWFileLoadTask& packageFile, const std::string& fileName) {
    // A file that exists is kept, so a version or list written by an earlier update is not set
    // back to the package's.
    if (packageFile.ByteData() && !FileExists(fileName)) ReplaceFile(fileName, *packageFile.ByteData());
}

}  // namespace

void AutoUpdatePrepareState::Enter(AutoUpdateMgr& target) {
    m_FileListName = PersistentFile(AutoUpdateMgr::_cFileListTxt);
    m_VersionName = PersistentFile(AutoUpdateMgr::_cVersionTxt);
    m_XmlName = PersistentFile(BUNDLE_INDEX);
    m_UpdateName = PersistentFile(AutoUpdateMgr::_cUpdateTxt);
    target.ServerResListFile().Clear();
    ReadPackageFile(AutoUpdateMgr::_cVersionTxt, {this, &AutoUpdatePrepareState::OnPackageVersion});
}

void AutoUpdatePrepareState::ReadPackageFile(std::string_view fileName, PackageFileHandler handler) {
    // The handler is captured by value because the event may fire after this call has returned.
    AutoUpdateMgr::Instance()
        .CreateWWWStreamAssets(std::string(fileName), true)
        ->AddResultEvent([handler](ITask& task) {
            AutoUpdateMgr::Instance().Attempt(AutoUpdateErrorType::auError_FileDown,
                                              [&] { handler(dynamic_cast<const WWWFileLoadTask&>(task)); });
        });
}

void AutoUpdatePrepareState::OnPackageVersion(const WWWFileLoadTask& task) {
    RemoveStaleDrafts(AutoUpdateMgr::Instance().WritePath());
    ResInstall::Recover(AutoUpdateMgr::Instance().WritePath());
    // Without a readable package version the reset is put off, as it would delete the local
    // version file with nothing to replace it.
    if (task.IsOk()) CheckClientVersion();
    InstallIfMissing(task, m_VersionName);
    if (FileExists(m_FileListName)) return ToNextState();
    ReadPackageFile(AutoUpdateMgr::_cFileListTxt, {this, &AutoUpdatePrepareState::OnPackageFileList});
}

void AutoUpdatePrepareState::OnPackageFileList(const WWWFileLoadTask& task) {
    InstallIfMissing(task, m_FileListName);
    ToNextState();
}

void AutoUpdatePrepareState::CheckClientVersion() {
    if (Preferences::GetInt(LAST_RESET_KEY) >= CLIENT_VERSION) return;
    RemoveRegularFile(m_XmlName);
    RemovePersistFiles();
    // Stored last, so a reset that is cut short runs again at the next start. With 5 stored and a
    // client version of 6, the files go and 6 is stored; the next start sees 6 >= 6 and returns.
    Preferences::SetInt(LAST_RESET_KEY, CLIENT_VERSION);
}

void AutoUpdatePrepareState::RemovePersistFiles() {
    // The journal is read before its file is deleted, because it names the partial downloads to
    // remove. The list below is handled in the same order for the installed files.
    AutoUpdateCfgFile journal;
    journal.LoadFromFile(m_UpdateName);
    journal.RemoveAllDowningFiles();
    RemoveRegularFile(m_UpdateName);

    ResListFile list;
    list.LoadFromFile(m_FileListName);
    list.DeleteAllFiles();
    RemoveRegularFile(m_FileListName);

    RemoveRegularFile(m_VersionName);
}

void AutoUpdatePrepareState::ToNextState() {
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    mgr.LoadLocalState();
    mgr.ChangeState(AutoUpdateState::auCheckVersionReq);
}

}  // namespace AutoUpdate
