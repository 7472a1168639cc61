#pragma once

#include <vector>

#include "combat/towers/tower_links.h"

namespace OrvixLogic {
class GameManager;
}  // namespace OrvixLogic

namespace detail {

// The tower manager's neighbours among the login's managers, each through its link: the manager itself when it
// implements the link, else an adaptor over the manager of that job, which `keep` then holds. Null when the login
// has neither.

OrvixLogic::ITowerEconomy* FindTowerEconomy(OrvixLogic::GameManager& manager, std::vector<Ref<Object>>& keep);
OrvixLogic::ITowerSaveStore* FindTowerSaveStore(OrvixLogic::GameManager& manager, std::vector<Ref<Object>>& keep);

}  // namespace detail
