#pragma once

#include "battle/manager_interfaces.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// Shows the buffs that sit on towers and monsters: while a unit holds a buff, each of that buff's views is on the
/// unit, as an effect attached to it, a swapped model, a tint, or a monster's hidden look. Buffs that name the same
/// view show it once. It comes after the tower and monster views, which have shown a unit before it looks at it.
class BuffViewManager : public Object, public IManager {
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
