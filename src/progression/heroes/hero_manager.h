#pragma once

#include "battle/manager_interfaces.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// The player's heroes: which ones the player level has unlocked, which one fights, and whether the hero of this world
/// has been chosen. The game server holds the choice and answers its change; a rebirth onto a new map clears it.
/// Nothing is stored on the device.
class HeroManager : public Object, public IManager {
public:
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace OrvixLogic
