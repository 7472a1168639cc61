#pragma once

#include <string>

#include "boot/update/states/base_state.h"

namespace AutoUpdate {

/// Makes the persistent folder ready and loads its state. A folder without a version file or a list starts from the
/// package's, and the first start of a newer client empties it of all that the update put there.
class AutoUpdatePrepareState : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;

private:
    using PackageFileHandler = Delegate<void(const WWWFileLoadTask& task)>;

    /// The handler runs whether or not the file could be read. Its exception becomes the run's error.
    void ReadPackageFile(std::string_view fileName, PackageFileHandler handler);
    void OnPackageVersion(const WWWFileLoadTask& task);
    void OnPackageFileList(const WWWFileLoadTask& task);
    void CheckClientVersion();
    void RemovePersistFiles();
    void ToNextState();

    std::string m_FileListName;
    std::string m_VersionName;
    std::string m_XmlName;
    std::string m_UpdateName;
};

}  // namespace AutoUpdate
