#pragma once

#include <string_view>

namespace Drovik {

/// The names of the in events that the module's network layer listens to.
class EventInTypes {
public:
    static constexpr std::string_view createAccount = "createAccount";
    static constexpr std::string_view login = "login";
    static constexpr std::string_view logout = "logout";
    static constexpr std::string_view reloginBaseapp = "reloginBaseapp";
    static constexpr std::string_view resetPassword = "resetPassword";
    static constexpr std::string_view newPassword = "newPassword";
    static constexpr std::string_view bindAccountEmail = "bindAccountEmail";
};

/// The names of the out events that the module's network layer fires.
class EventOutTypes {
public:
    static constexpr std::string_view onKicked = "onKicked";
    static constexpr std::string_view onDisconnected = "onDisconnected";
    static constexpr std::string_view onConnectionState = "onConnectionState";
    static constexpr std::string_view onCreateAccountResult = "onCreateAccountResult";
    static constexpr std::string_view onVersionNotMatch = "onVersionNotMatch";
    static constexpr std::string_view onScriptVersionNotMatch = "onScriptVersionNotMatch";
    static constexpr std::string_view onLoginFailed = "onLoginFailed";
    static constexpr std::string_view onLoginBaseapp = "onLoginBaseapp";
    static constexpr std::string_view onLoginBaseappFailed = "onLoginBaseappFailed";
    static constexpr std::string_view onReloginBaseapp = "onReloginBaseapp";
    static constexpr std::string_view onReloginBaseappSuccessfully = "onReloginBaseappSuccessfully";
    static constexpr std::string_view onReloginBaseappFailed = "onReloginBaseappFailed";
    static constexpr std::string_view onEnterWorld = "onEnterWorld";
    static constexpr std::string_view onLeaveWorld = "onLeaveWorld";
    static constexpr std::string_view onEnterSpace = "onEnterSpace";
    static constexpr std::string_view onLeaveSpace = "onLeaveSpace";
    static constexpr std::string_view set_position = "set_position";
    static constexpr std::string_view set_direction = "set_direction";
    static constexpr std::string_view updatePosition = "updatePosition";
    static constexpr std::string_view addSpaceGeometryMapping = "addSpaceGeometryMapping";
    static constexpr std::string_view onSetSpaceData = "onSetSpaceData";
    static constexpr std::string_view onDelSpaceData = "onDelSpaceData";
    static constexpr std::string_view onControlled = "onControlled";
    static constexpr std::string_view onLoseControlledEntity = "onLoseControlledEntity";
    static constexpr std::string_view onStreamDataStarted = "onStreamDataStarted";
    static constexpr std::string_view onStreamDataRecv = "onStreamDataRecv";
    static constexpr std::string_view onStreamDataCompleted = "onStreamDataCompleted";
};

}  // namespace Drovik
