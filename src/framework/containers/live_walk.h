#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/object.h"

// Walks by index over a list that the action may change. Empty entries are passed over, and each item is held for the
// length of its call.

/// An item added during the walk is reached by it; one that removes itself makes the walk skip the next.
template <class T, class Function>
void WalkForward(const std::vector<Ref<T>>& items, Function&& action) {
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (const Ref<T> item = items[index]) action(*item);
    }
}

/// An item added during the walk is not reached; one that removes itself disturbs nothing.
template <class T, class Function>
void WalkBackward(const std::vector<Ref<T>>& items, Function&& action) {
    for (std::size_t index = items.size(); index-- > 0;) {
        if (index >= items.size()) continue;
        if (const Ref<T> item = items[index]) action(*item);
    }
}
