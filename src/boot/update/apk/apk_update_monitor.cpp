/*
 * Holds what the states of the package update share: the state machine, the interface that
 * supplies URLs, folders and the local version, and the loaded documents. The states come back to
 * it for each of these, to delete saved files and to move on. At most one monitor is linked as the
 * instance. Start must be given an interface before the first change of state, since without one
 * every URL is empty and the first state ends in an error.
 */
#include "boot/update/apk/apk_update_monitor.h"

#include <filesystem>
#include <utility>

#include "boot/update/apk/apk_states.h"
#include "platform/core/crypto.h"
#include "platform/core/log_sink.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/files.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace QvLib::ApkUpdate {

namespace fs = std::filesystem;

namespace {

const ComponentRegistration<ApkUpdateMonitor> registration;

void Write(LogLevel level, std::string_view format, const std::vector<std::string>& args) {
    if (format.empty()) return;
    const std::vector<FormatArgument> arguments(args.begin(), args.end());
    LogSink::Write(level, "[ApkUpdate] " + FormatTextWith(format, arguments));
}

/// The files directly in the folder that have the extension and another name than the kept one.
std::vector<fs::path> FilesBut(const std::string& folder, std::string_view extension, std::string_view keptName) {
    // Collected first and deleted by the callers afterwards, so the folder is not changed while it
    // is being walked.
    std::vector<fs::path> files;
    std::error_code noFolder;
    // With the error code, a folder that cannot be opened, an empty path included, gives no
    // entries instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, noFolder)) {
        const fs::path& file = entry.path();
        // The name is compared without regard to case, the extension exactly: keeping "ab12" also
        // spares "AB12.zip", and a file ending in ".ZIP" is never listed.
        if (file.extension() == extension && !EqualIgnoringCase(file.stem().string(), keptName)) files.push_back(file);
    }
    return files;
}

void TryRemove(const fs::path& file) {
    try {
        RemoveRegularFile(file);
    } catch (const std::exception& error) {
        // A failure is only logged, so the remaining files are still tried. The message is passed
        // as an argument, which keeps braces in it from being read as placeholders.
        ApkUpdateMonitor::Error("{0}", {error.what()});
    }
}

}  // namespace

Link<ApkUpdateMonitor> ApkUpdateMonitor::m_Instance;

Ref<ApkUpdateMonitor> ApkUpdateMonitor::GetInstance() {
    if (!m_Instance) m_Instance = SceneObject::Create("ApkUpdateMonitor")->AddComponent<ApkUpdateMonitor>();
    return m_Instance.lock();
}

// States without an object here, such as CombiningNewApk, InstallNewApk and CheckObbMd5, can be
// asked for, but ChangeState then returns false and the machine stays in the state that asked.
void ApkUpdateMonitor::OnCreate() {
    RegisterState<Apk_CheckVersionState, ApkUpdateMonitor>(ApkUpdateState::CheckApkVersion);
    RegisterState<Apk_CheckLocalNewApk, ApkUpdateMonitor>(ApkUpdateState::CheckLocalNewApk);
    RegisterState<Apk_CheckApkDiff, ApkUpdateMonitor>(ApkUpdateState::CheckApkDiff);
    RegisterState<Apk_CheckLocalNewZip, ApkUpdateMonitor>(ApkUpdateState::CheckLocalNewZip);
}

void ApkUpdateMonitor::OnDestroy() {
    // The handlers of a running request refer to this monitor, so the request is dropped before
    // the monitor goes.
    ClearCurrentState();
    // Another monitor's end must not unlink the one that is the instance.
    if (m_Instance.get() == this) m_Instance = nullptr;
}

bool ApkUpdateMonitor::Start(Ref<IApkUpdateMonitor> inter) {
    // Dropped first, so that a reply to the former interface's request is not handled with the new
    // one. The current state and the loaded documents stay as they are.
    ClearCurrentState();
    m_Inter = std::move(inter);
    return !CurApkVerUrl().empty() && !ApkDiffsUrl().empty();
}

void ApkUpdateMonitor::ClearCurrentState() {
    // Only the request is given up; the state remains the current one and waits for the next
    // change.
    if (const Ref<ApkUpdateBaseState> state = As<ApkUpdateBaseState>(m_Mgr.CurrState())) state->Clear();
}

void ApkUpdateMonitor::Log(std::string_view format, const std::vector<std::string>& args) {
    Write(LogLevel::Info, format, args);
}

void ApkUpdateMonitor::Error(std::string_view format, const std::vector<std::string>& args) {
    Write(LogLevel::Error, format, args);
}

std::int64_t ApkUpdateMonitor::GetFileSize(const std::string& fileName) {
    // For the archive state an unknown size means that nothing is saved, so its download starts at
    // 0.
    return FileSize(fileName).value_or(0);
}

std::string ApkUpdateMonitor::GetFileMd5(const std::string& fileName) {
    return ToUpper(Md5HexOfFile(fileName));
}

void ApkUpdateMonitor::ClearApk(std::string_view noDelName) {
    for (const fs::path& package : FilesBut(NewApkSavePath(), ".apk", noDelName)) {
        TryRemove(package);
    }
}

void ApkUpdateMonitor::ClearZip(std::string_view noDelName) {
    for (fs::path& archive : FilesBut(DiffZipSavePath(), ".zip", noDelName)) {
        TryRemove(archive);
        // The path is changed in place, which is why the loop takes it by non-const reference and
        // the archive is removed first: "ab12.zip", then "ab12.json". A record whose archive is
        // already gone is not found this way.
        TryRemove(archive.replace_extension(".json"));
    }
}

std::optional<DiffApkInfo> ApkUpdateMonitor::GetDiffApkInfo(int oldVersion, int newVersion) const {
    return m_Jsons.GetDiffApkInfo(oldVersion, newVersion);
}

std::optional<DiffApkInfo> ApkUpdateMonitor::GetDiffApkInfo() const {
    return GetDiffApkInfo(LocalVersionCode(), ServerVersionCode());
}

std::string ApkUpdateMonitor::GetNewApkDiffMd5(int oldVersion, int newVersion) const {
    // A step that is not in the document gives an empty text, which the states test for, not an
    // exception.
    return GetDiffApkInfo(oldVersion, newVersion).value_or(DiffApkInfo()).NewApkMd5;
}

std::string ApkUpdateMonitor::GetNewZipDiffMd5(int oldVersion, int newVersion) const {
    return GetDiffApkInfo(oldVersion, newVersion).value_or(DiffApkInfo()).DiffZipMd5;
}

}  // namespace QvLib::ApkUpdate
