#pragma once

#include "battle/manager_interfaces.h"
#include "combat/towers/tower_damage_links.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace OrvixLogic {

/// Shows every tower and the battle pet on the map, and plays what happens to them: placing, dragging, merging,
/// level-ups, attacks with their looping sounds and effects, and each hit's effect on the monster. It follows the
/// battle through its listeners and changes nothing in it but one flag: at the end of a put and of a merge's animation
/// it lets the tower be combined automatically again.
class TowerViewManager : public Object, public IDynamicManager, public ITowerShootPoints {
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

    /// The shoot point of the tower's model minus the model root, in the model's frame; the zero vector while the
    /// tower has no model.
    Vector3 GetPivotOffset(int towerId, bool isPet) override;
};

}  // namespace OrvixLogic
