#pragma once

#include "battle/manager_interfaces.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// Shows the battle pet's active skills: the pet's cast animation and flash when a skill begins, the skill's effect at
/// the aimed point, and a short effect on every unit that it reaches. Its timers run on the battle's clock, so they
/// stop in a pause and do not hurry at a higher game speed.
class SkillViewManager : public Object, public IManager {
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
