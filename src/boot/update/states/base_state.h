#pragma once

#include "boot/update/auto_update_mgr.h"
#include "framework/basic_state.h"

namespace AutoUpdate {

/// The base of the update's states. One object of each serves every run, and `Exit` may be called more than once.
class AutoUpdateBaseState : public BasicState<AutoUpdateState, AutoUpdateMgr> {};

}  // namespace AutoUpdate
