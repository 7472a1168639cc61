#pragma once

#include "battle/manager_interfaces.h"
#include "combat/towers/tower_damage_links.h"
#include "platform/core/object.h"

class TowerData;

namespace OrvixLogic {

class TowerAdditive;

/// The player's science tree: the research nodes of the machine, magic and resource trees, each raised with science
/// points and owning one effect that is attached at the node's level. Nodes that raise tower stats feed one bonus
/// record per tower class. The game server holds the levels and the points: a level-up or a reset is checked here,
/// sent, and applied when the server answers.
class ScienceTreeManager : public Object, public IManager, public ITowerScience {
public:
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

    /// The science bonus record of the row's tower class; null while there is none.
    Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) override;
};

}  // namespace OrvixLogic
