#pragma once

#include <string>

namespace QvLib::ApkUpdate {

/// Only the first four have a state object. A change to any other leaves the machine where it is.
enum class ApkUpdateState {
    CheckApkVersion,
    CheckApkDiff,
    CheckLocalNewApk,
    CheckLocalNewZip,
    InstallNewApk,
    CombiningNewApk,
    DownloadingNewZip,
    ChangeOldObbFileName,
    CheckObbMd5,
    DowningObb,
    End,
};

enum class ApkUpdateError {
    Get_Local_VersionCode_Error,
    Get_Server_Version_Error,
    Get_Server_Version_Url_Error,
    Get_Local_ApkSavePath_Error,
    Get_Local_DiffZipSavePath_Error,
    FILE_APK_ERROR,
    Get_Server_ApkDiff_Url_Error,
    Get_Server_ApkDiff_Error,
    Get_Server_NoApkDiffInfo,
    Get_Server_DiffZip_Url_Error,
    Get_Server_DiffZip_Down_Error,
};

/// What the package update has to be told by the application.
class IApkUpdateMonitor {
public:
    virtual ~IApkUpdateMonitor() = default;

    /// The URLs of the current-version document, of the difference map, and of the folder of difference archives.
    virtual std::string Get_Https_CurApkVer() = 0;
    virtual std::string Get_Https_ApkDiffs() = 0;
    virtual std::string Get_Http_DiffZipUrl() = 0;
    /// The installed package's; negative when it cannot be told.
    virtual int GetLocalVersionCode() = 0;
    /// The folders of saved packages and of saved archives.
    virtual std::string GetNewApkSavePath() = 0;
    virtual std::string GetDiffZipSavePath() = 0;
};

}  // namespace QvLib::ApkUpdate
