/*
 * Closes a run: the finish state gathers the changes in one ResInstall and commits them together,
 * and the end state releases HTTP and shows full progress.
 */
#include "boot/update/states/closing_states.h"

#include <memory>

#include "boot/update/files/res_install.h"

namespace AutoUpdate {

void AutoUpdateFinishState::Enter(AutoUpdateMgr& target) {
    target.Attempt(AutoUpdateErrorType::auError_FileDown, [&] {
        std::unique_ptr<ResInstall> unpacked = target.TakeUnpacked();
        // Without an unpacked archive a new install takes its place, so both paths share the steps
        // below.
        if (!unpacked) unpacked = std::make_unique<ResInstall>(target.WritePath());
        ResInstall& install = *unpacked;
        target.RemoveLocalFilesFromDiffServerFileList(install);
        target.ChangeUpdateFileNames(install);
        target.ServerFileListToClientFileList(install);
        target.ServerResVerToClientResVer(install);
        install.DropAfter(std::string(AutoUpdateMgr::_cUpdateTxt));
        install.Commit();
        // Not reached when a step above throws.
        target.RemoveUpdateTxt();
        target.EndAutoUpdate();
    });
}

void AutoUpdateStateEnd::Enter(AutoUpdateMgr& target) {
    target.HttpRelease();
    target.SetDownProcess(1);
    target.SetCurDownM(target.TotalDownM());
}

}  // namespace AutoUpdate
