#pragma once

#include "effects/bonuses/unit_additive.h"

namespace OrvixLogic::detail {

// The field of a record that each status names, or null where the status names none of that form. The adders and the
// combination rule share these tables.

float TowerAdditive::*FloatField(ETowerAdditiveStatus status);
int TowerAdditive::*IntField(ETowerAdditiveStatus status);
float MonsterAdditive::*FloatField(EMonsterAdditiveStatus status);
int MonsterAdditive::*IntField(EMonsterAdditiveStatus status);

/// Whether the stat combines as a product of (1 + field).
bool IsProduct(ETowerAdditiveStatus status);

}  // namespace OrvixLogic::detail
