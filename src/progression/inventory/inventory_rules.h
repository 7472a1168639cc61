#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "presentation/ui_manager.h"
#include "progression/inventory/inventory_manager.h"

// The small rules that the inventory manager's source files share.

namespace OrvixLogic::InventoryRules {

/// The network operations whose answers the inventory waits for.
inline constexpr UIManager::NetworkOpStatic INVENTORY_MASK = UIManager::NetworkOpStatic::Inventory;

inline bool IsTowerClass(int towerClass) {
    return towerClass >= 1 && towerClass <= InventoryManager::TOWER_CLASS_COUNT;
}

/// A class's place in the arrays by class, which start at class 1.
inline std::size_t ClassIndex(int towerClass) {
    return static_cast<std::size_t>(towerClass - 1);
}

inline std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

/// Takes the first `value` out of `list`, if it is there.
template <class T>
void Erase(std::vector<T>& list, const T& value) {
    const auto entry = std::find(list.begin(), list.end(), value);
    if (entry != list.end()) list.erase(entry);
}

}  // namespace OrvixLogic::InventoryRules
