// The server's clock of `CommonMethodStatic`, read from the game manager's role.

#include "battle/game_manager.h"
#include "framework/common_method_static.h"

namespace OrvixLogic {

int CommonMethodStatic::NowTimeStamp() {
    return GameManager::Instance().NowTimeStamp();
}

DateTime CommonMethodStatic::Now() {
    return GetUTCTimeByTimeStamp(NowTimeStamp());
}

}  // namespace OrvixLogic
