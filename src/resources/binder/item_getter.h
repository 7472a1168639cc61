#pragma once

#include <string>

#include "platform/core/delegate.h"

/// Gives a batch load the target and resource name of one index. False ends the batch.
template <class T>
using OnGetItem = Delegate<bool(int index, Ref<T>& a, std::string& fileName)>;

/// The same with a parameter: the name of a sprite.
template <class T>
using OnGetItem1 = Delegate<bool(int index, Ref<T>& a, std::string& fileName, std::string& param)>;

/// A getter of any kind, as the name of its batch. Two are equal when the getters are.
struct GetterKey : private detail::DelegateTarget {
    GetterKey() = default;
    template <class Signature>
    GetterKey(const Delegate<Signature>& getter) : DelegateTarget(getter) {}

    explicit operator bool() const { return *this != GetterKey(); }
    bool operator==(const GetterKey& other) const { return SameTarget(other); }
};
