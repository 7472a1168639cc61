#pragma once

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/object.h"

/// One record for each source of a bonus, in the order the records were made or last set. Records are shared, not
/// copied: several tables may hold one, and a change to it shows in all of them.
///
/// Read the three containers freely, but change them only through the operations. To keep a list, hold the table.
template <class E, class T>
class MultiValue : public Object {
public:
    /// Makes the record if there is none.
    Ref<T> Get(E type) {
        if (!m_map.contains(type)) Set(type, Make<T>());
        return m_map.at(type);
    }

    /// The entry goes to the end, also when it replaces one.
    void Set(E type, Ref<T> value) {
        Remove(type);
        m_list.push_back(value);
        m_keyList.push_back(type);
        m_map.emplace(type, std::move(value));
    }

    void Remove(E type) {
        const auto removed = m_map.extract(type);
        if (!removed) return;
        const auto key = std::find(m_keyList.begin(), m_keyList.end(), type);
        m_list.erase(m_list.begin() + (key - m_keyList.begin()));
        m_keyList.erase(key);
    }

    std::vector<Ref<T>> m_list;
    std::vector<E> m_keyList;  ///< Parallel to `m_list`.
    std::unordered_map<E, Ref<T>> m_map;
};
