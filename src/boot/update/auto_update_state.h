#pragma once

#include <string_view>

namespace AutoUpdate {

/// A run goes through 0, 1, 4, 6, 7 and 8, and to 8 early when there is nothing to do. The other three fetch a patch
/// archive in place of single files, and no run enters them by itself.
enum class AutoUpdateState {
    auPrepare,
    auCheckVersionReq,
    auGetZipVerReq,
    auGetResZipReq,
    auGetResListReq,
    auUnZipRes,
    auUpdateFileProcess,
    auFinished,
    auEnd,
};

enum class AutoUpdateErrorType {
    auError_None,
    auError_NoGetVersion,
    auError_NoGetFileList,
    auError_FileDown,  ///< Also for a local file that cannot be read or written.
    auError_ResZipReq,
    auError_ResZipVerReq,
    auError_UnZipError,
};

/// "auError_FileDown".
std::string_view NameOf(AutoUpdateErrorType type);

}  // namespace AutoUpdate
