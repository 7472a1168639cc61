#pragma once

#include "battle/manager_interfaces.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// The player's rune stones as the game server reports them: those in the bag and those socketed in the five holes of
/// each tower. From the socketed stones it keeps each tower's rune damage factor and the suit that the stones' recipe
/// makes, whose effect is active while the tower fights and is ticked every frame. In the world boss and the cycle
/// challenge every socketed stone counts as a stone of level 1. It sends no requests: the module's screens do.
class RuneStoneManager : public Object, public IDynamicManager {
public:
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;
    void Update(float deltaTime, float gameSpeed) override;
};

}  // namespace OrvixLogic
