#pragma once

#include "battle/manager_interfaces.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// The battle pet's active skills. They are rebuilt whenever the battle pet changes and ticked every frame. A cast goes
/// through the game server: one whose skill and targets are valid is sent as a request, and the skill fires, with its
/// new cooldown, when the answer comes. Cooldowns end at whole seconds of the server's clock.
class SkillManager : public Object, public IDynamicManager {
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
