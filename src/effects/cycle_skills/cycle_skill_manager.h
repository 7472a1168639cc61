#pragma once

#include "battle/manager_interfaces.h"
#include "combat/towers/tower_damage_links.h"
#include "platform/core/object.h"

class TowerData;

namespace OrvixLogic {

class TowerAdditive;

/// The skills of the cycle challenge. Every third boss that dies in a challenge draws skills from a pool, and the
/// player raises one of those on offer by a level; a raised skill works through its effect on towers, monsters or
/// buffs, and the skills that raise tower stats feed one bonus record per tower class. Leaving the challenge takes
/// every skill back to level 0. Nothing is sent or saved: the skills live only in memory.
class CycleSkillManager : public Object, public IDynamicManager, public ITowerCycleSkills {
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

    /// The skills' bonus record of the row's tower class; null while there is none.
    Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) override;
};

}  // namespace OrvixLogic
