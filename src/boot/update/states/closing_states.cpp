#include "boot/update/states/closing_states.h"

namespace AutoUpdate {

void AutoUpdateFinishState::Enter(AutoUpdateMgr& target) {
    target.Attempt(AutoUpdateErrorType::auError_FileDown, [&] {
        target.RemoveLocalFilesFromDiffServerFileList();
        target.ChangeUpdateFileNames();
        target.ServerFileListToClientFileList();
        target.ServerResVerToClientResVer();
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
