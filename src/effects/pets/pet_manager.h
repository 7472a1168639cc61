#pragma once

#include "battle/manager_interfaces.h"
#include "combat/towers/tower_damage_links.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// The player's pets as the game server reports them: each pet's level, its cards, and which one is the battle pet. It
/// attaches the passive bonus of every owned pet, kept off in the world boss and the cycle challenge, keeps the pets'
/// damage bonus per tower class and per race, and sends the requests that change the battle pet and level a pet up.
class PetManager : public Object, public IManager, public ITowerPetDamage {
public:
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

    /// That class's pet damage bonus plus the all-classes one; 0 while no pet is owned.
    float GetDamagePercent(int towerClass) override;
    /// 0 when no pet fights.
    int BattlePetLevel() override;
};

}  // namespace OrvixLogic
