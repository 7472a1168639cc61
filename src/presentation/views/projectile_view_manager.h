#pragma once

#include "battle/manager_interfaces.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// Shows the projectiles that towers and the pet fire: a view root that follows each one on the fixed step, so at the
/// rate the projectile moves, its shot and impact sounds, and the hit effect where it lands. It reads the battle and
/// changes nothing in it.
class ProjectileViewManager : public Object, public IDynamicFixedManager {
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
