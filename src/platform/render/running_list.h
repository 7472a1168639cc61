#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/object.h"

namespace detail {

/// The components of one kind that are running, so that nobody searches the scenes for them. A component adds itself
/// in `OnEnabled` and removes itself in `OnDisabled`.
template <class T>
class RunningList {
public:
    void Add(T& component) { m_components.push_back(&component); }
    void Remove(T& component) { std::erase(m_components, &component); }
    int Count() const { return static_cast<int>(m_components.size()); }

    /// By `Order()`, and then in the order they began to run.
    std::vector<Ref<T>> InOrder() const {
        std::vector<Ref<T>> sorted;
        sorted.reserve(m_components.size());
        for (T* component : m_components) {
            sorted.push_back(Share(component));
        }
        std::ranges::stable_sort(sorted, {}, &T::Order);
        return sorted;
    }

private:
    std::vector<T*> m_components;
};

}  // namespace detail
