#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/update/apk/apk_update_types.h"
#include "boot/update/apk/apk_version_json.h"
#include "framework/state_mgr.h"
#include "platform/core/link.h"
#include "platform/scene/scene_component.h"

namespace QvLib::ApkUpdate {

/// The first half of an update of the installed package itself: it asks for the newest version and downloads the
/// archive of differences to it. Building and installing the new package are only names of states, and the boot does
/// not start any of it. Main thread only.
class ApkUpdateMonitor : public SceneComponent {
public:
    /// Makes one, on a scene object of its own, when there is none.
    static Ref<ApkUpdateMonitor> GetInstance();
    static Ref<ApkUpdateMonitor> Instance() { return GetInstance(); }

    /// Drops the running request and stores the interface. True when that gives both documents' URLs. The update
    /// begins only with a change to `CheckApkVersion`.
    bool Start(Ref<IApkUpdateMonitor> inter);
    /// False, with the state kept, for a state without a state object.
    virtual bool ChangeState(ApkUpdateState state) { return m_Mgr.ChangeState(state); }
    /// Told of each failure, after which the machine stays where it is. Does nothing unless it is overridden.
    virtual void OnError([[maybe_unused]] ApkUpdateState state, [[maybe_unused]] ApkUpdateError error) {}

    /// `format` has placeholders such as "{0}". Nothing is logged for an empty one.
    static void Log(std::string_view format, const std::vector<std::string>& args = {});
    static void Error(std::string_view format, const std::vector<std::string>& args = {});

    /// 0 when it cannot be told.
    static std::int64_t GetFileSize(const std::string& fileName);
    /// In capitals. Throws when the file cannot be read.
    static std::string GetFileMd5(const std::string& fileName);

    /// Deletes the saved packages, or the saved archives with their side records, except the one of that name.
    void ClearApk(std::string_view noDelName);
    void ClearZip(std::string_view noDelName);

    int ServerVersionCode() const { return m_Jsons.ServerVersionCode(); }
    /// The forms without arguments are for the step from the installed version to the server's.
    std::optional<DiffApkInfo> GetDiffApkInfo(int oldVersion, int newVersion) const;
    std::optional<DiffApkInfo> GetDiffApkInfo() const;
    std::string GetNewApkDiffMd5(int oldVersion, int newVersion) const;
    std::string GetNewApkDiffMd5() const { return GetNewApkDiffMd5(LocalVersionCode(), ServerVersionCode()); }
    std::string GetNewZipDiffMd5(int oldVersion, int newVersion) const;
    std::string GetNewZipDiffMd5() const { return GetNewZipDiffMd5(LocalVersionCode(), ServerVersionCode()); }

    // The interface's answers: empty, or -1, when there is none.
    std::string CurApkVerUrl() const { return m_Inter ? m_Inter->Get_Https_CurApkVer() : ""; }
    std::string ApkDiffsUrl() const { return m_Inter ? m_Inter->Get_Https_ApkDiffs() : ""; }
    std::string DiffZipUrl() const { return m_Inter ? m_Inter->Get_Http_DiffZipUrl() : ""; }
    int LocalVersionCode() const { return m_Inter ? m_Inter->GetLocalVersionCode() : -1; }
    std::string NewApkSavePath() const { return m_Inter ? m_Inter->GetNewApkSavePath() : ""; }
    std::string DiffZipSavePath() const { return m_Inter ? m_Inter->GetDiffZipSavePath() : ""; }

    ApkVersionJson& Jsons() { return m_Jsons; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ClearCurrentState();

    static Link<ApkUpdateMonitor> m_Instance;

    StateMgr<ApkUpdateState, ApkUpdateMonitor> m_Mgr{this};
    Ref<IApkUpdateMonitor> m_Inter;
    ApkVersionJson m_Jsons;
};

}  // namespace QvLib::ApkUpdate
