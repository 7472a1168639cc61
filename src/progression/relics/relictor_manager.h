#pragma once

#include "battle/manager_interfaces.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// The player's relics as the game server reports them: which are still to be drawn, which are owned and which were
/// dissolved, with their levels and stars, the breakthrough and research levels that cap and multiply them, and their
/// enchants. Each relic request is checked here, sent through the role record, and changes the relics only when the
/// server answers. An owned, active relic applies its effect to the battle, and the relics' bonuses are gathered into
/// the records and factors that towers and monsters read on every hit; all of them are off in the world boss and the
/// cycle challenge. Nothing is stored on the device.
class RelictorManager : public Object, public IManager {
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
