#pragma once

// The unit operations of `GameExtensions`, which need the unit's definition.

#include "battle/unit_entity.h"
#include "framework/game_extensions.h"

template <class T>
Ref<T> GameExtensions::AddComponent(OrvixLogic::UnitEntity& entity) {
    return entity.AddComponent<T>();
}

template <class T>
Ref<T> GameExtensions::GetComponent(const OrvixLogic::UnitEntity& entity) {
    return entity.GetComponent<T>();
}
