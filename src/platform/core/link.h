#pragma once

#include <cstddef>

#include "platform/core/object.h"

namespace detail {

[[noreturn]] void ThrowBrokenLink();

}  // namespace detail

/// A pointer that does not keep its object alive and knows when it has been freed: for back pointers, and for one
/// manager's pointer to another. Following it is as cheap as a null test, and throws where a plain pointer would
/// dangle. Main thread only.
template <class T>
class Link {
public:
    using element_type = T;

    Link() = default;
    Link(std::nullptr_t) {}
    Link(const Ref<T>& object) : m_lifetime(object), m_object(object.get()) {}
    Link(T* object) : Link(Share(object)) {}

    /// Null when unset or freed.
    T* get() const { return m_lifetime.expired() ? nullptr : m_object; }
    Ref<T> lock() const { return m_lifetime.lock(); }
    explicit operator bool() const { return !m_lifetime.expired(); }

    T* operator->() const {
        if (m_lifetime.expired()) [[unlikely]] {
            detail::ThrowBrokenLink();
        }
        return m_object;
    }
    T& operator*() const { return *operator->(); }

private:
    Weak<T> m_lifetime;
    T* m_object = nullptr;
};
