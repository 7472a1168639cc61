#pragma once

#include "boot/update/states/base_state.h"

namespace AutoUpdate {

/// Installs what has been downloaded and unpacked, with the list and the version, all of it or, after a file error,
/// nothing, so that the next run tries again.
class AutoUpdateFinishState : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;
};

/// Where a run rests, its progress full, until the next one starts.
class AutoUpdateStateEnd : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;
};

}  // namespace AutoUpdate
