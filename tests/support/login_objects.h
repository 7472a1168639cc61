#pragma once

#include <vector>

#include "platform/core/object.h"

namespace OrvixLogic {

/// What a login's battle made and nobody may hold after its logout: the towers (the stage's, the bench's and the
/// others), the monsters and the shots, each with its components and buffs, the pet's skills with their controllers
/// and the cycle skills. The managers and the suits in effect are the caller's to add.
std::vector<Weak<const Object>> BattleObjects();

}  // namespace OrvixLogic
