#pragma once

#include "battle/manager_interfaces.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// Shows the summons that call-mode towers put on the path (traps, spells, sentries, path blocks): a view root that
/// follows each one on the fixed step, its start, disappearance and blast animations, the blast's effect on the units
/// it hits, and its sounds. It reads the battle and changes nothing in it.
class SummonViewManager : public Object, public IDynamicFixedManager {
public:
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate(float deltaTime, float gameSpeed) override;
};

}  // namespace OrvixLogic
