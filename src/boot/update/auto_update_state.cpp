/*
 * Maps each update error to the spelling of its enumerator as static text, so the returned view
 * stays valid for good. A value outside the enumeration leaves the switch and reads as
 * auError_None.
 */
#include "boot/update/auto_update_state.h"

namespace AutoUpdate {

std::string_view NameOf(AutoUpdateErrorType type) {
    using enum AutoUpdateErrorType;
    switch (type) {
        case auError_NoGetVersion: return "auError_NoGetVersion";
        case auError_NoGetFileList: return "auError_NoGetFileList";
        case auError_FileDown: return "auError_FileDown";
        case auError_ResZipReq: return "auError_ResZipReq";
        case auError_ResZipVerReq: return "auError_ResZipVerReq";
        case auError_UnZipError: return "auError_UnZipError";
        case auError_None: break;
    }
    return "auError_None";
}

}  // namespace AutoUpdate
