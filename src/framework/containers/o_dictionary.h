#pragma once

#include <stdexcept>
#include <utility>

#include "framework/containers/o_list.h"

/// A small map over two parallel lists, searched from the start.
template <class K, class V>
class ODictionary : public Object {
public:
    int Count() const { return keys.Count(); }
    OList<K>& Keys() { return keys; }

    /// Throws `std::out_of_range` for a missing key.
    const V& operator[](const K& key) const {
        const int index = keys.IndexOf(key);
        if (index < 0) throw std::out_of_range("ODictionary: key not found");
        return values[index];
    }

    /// Overwrites the key's first value, or adds the pair.
    void Set(K key, V value) {
        if (const int index = keys.IndexOf(key); index >= 0) {
            values[index] = std::move(value);
        } else {
            Add(std::move(key), std::move(value));
        }
    }

    /// A key added twice is held twice, and lookups find the first.
    void Add(K key, V value) {
        keys.Add(std::move(key));
        values.Add(std::move(value));
    }

    bool ContainsKey(const K& key) const { return keys.Contains(key); }
    bool ContainsValue(const V& value) const { return values.Contains(value); }

    /// A missing key gives the default value.
    bool TryGetValue(const K& key, V& value) const {
        const int index = keys.IndexOf(key);
        value = index >= 0 ? values[index] : V();
        return index >= 0;
    }

    void Clear() {
        keys.Clear();
        values.Clear();
    }

private:
    OList<K> keys;
    OList<V> values;
};
