#pragma once

#include <cstddef>

#include "platform/core/ordered_map.h"

/// Compares and hashes the keys of a map with the key record's own `==` and `GetHashCode()`.
template <class Key>
struct StructComparser {
    static const StructComparser Default;

    bool Equals(const Key& x, const Key& y) const { return x == y; }
    int GetHashCode(const Key& key) const { return key.GetHashCode(); }

    bool operator()(const Key& x, const Key& y) const { return Equals(x, y); }
    std::size_t operator()(const Key& key) const { return static_cast<unsigned>(GetHashCode(key)); }
};

template <class Key>
const StructComparser<Key> StructComparser<Key>::Default{};

/// A map whose keys are such records.
template <class Key, class Mapped>
using StructKeyMap = OrderedMap<Key, Mapped, StructComparser<Key>, StructComparser<Key>>;
