/*
 * Provides plain aggregates for compound keys, one specialization per size. Any other number of
 * types selects the undefined primary template and fails to compile when an object is made.
 */
#pragma once

namespace OrvixLogic {

/// A key made of two to five values.
template <class... Types>
struct Key;

template <class K1, class K2>
struct Key<K1, K2> {
    K1 k1;
    K2 k2;

    // Compares member by member in declaration order, so {1, 2} and {2, 1} differ.
    bool operator==(const Key& other) const = default;
};

template <class K1, class K2, class K3>
struct Key<K1, K2, K3> {
    K1 k1;
    K2 k2;
    K3 k3;

    bool operator==(const Key& other) const = default;
};

template <class K1, class K2, class K3, class K4>
struct Key<K1, K2, K3, K4> {
    K1 k1;
    K2 k2;
    K3 k3;
    K4 k4;

    bool operator==(const Key& other) const = default;
};

template <class K1, class K2, class K3, class K4, class K5>
struct Key<K1, K2, K3, K4, K5> {
    K1 k1;
    K2 k2;
    K3 k3;
    K4 k4;
    K5 k5;

    bool operator==(const Key& other) const = default;
};

}  // namespace OrvixLogic
