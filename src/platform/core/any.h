#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/core/object.h"

namespace detail {

template <class T>
inline constexpr bool IS_REF = false;
template <class T>
inline constexpr bool IS_REF<Ref<T>> = true;

}  // namespace detail

/// Nothing, an object, or a boxed value of any type: user data and the arguments of calls by name. A value keeps its
/// exact type (an `int` is no `unsigned`), and every kind of text is held as `std::string`. Copies share the box.
class Any {
public:
    Any() = default;
    Any(std::nullptr_t) {}
    Any(const char* text) : Any(std::string(text)) {}
    Any(std::string_view text) : Any(std::string(text)) {}

    /// An object, through any of its bases or interfaces. Null gives nothing.
    template <class T>
    Any(const Ref<T>& object) {
        if (const Object* whole = ObjectOf(object.get())) {
            *this = Any(typeid(Object), Ref<void>(object, const_cast<Object*>(whole)));
        }
    }

    template <class T>
    requires(!std::is_same_v<T, Any> && !std::is_pointer_v<T> && !detail::IS_REF<T>) Any(T value)
        : Any(typeid(T), std::make_shared<T>(std::move(value))) {}

    /// A value of `type` that is boxed already.
    Any(const std::type_info& type, Ref<void> box) : m_type(&type), m_box(std::move(box)) {}

    bool HasValue() const { return m_type != nullptr; }
    bool IsObject() const { return m_type && *m_type == typeid(Object); }

    /// The exact type of the value or object; none for nothing.
    TypeId Type() const;

    /// The boxed value when it is exactly a `T`, else null.
    template <class T>
    T* Get() const {
        return m_type && *m_type == typeid(T) ? static_cast<T*>(m_box.get()) : nullptr;
    }

    /// The object when it is a `T`, else null.
    template <class T = Object>
    Ref<T> AsObject() const {
        T* object = As<T>(Get<Object>());
        return object ? Ref<T>(m_box, object) : nullptr;
    }

    /// The value's memory; for an object, its `Object` base.
    const Ref<void>& Box() const { return m_box; }

    /// Whether both hold the same object or the same box, or both nothing.
    bool IsSame(const Any& other) const { return m_box == other.m_box; }

private:
    const std::type_info* m_type = nullptr;
    Ref<void> m_box;
};

inline TypeId Any::Type() const {
    if (!m_type) return {};
    return IsObject() ? Get<Object>()->DynamicType() : TypeId(*m_type);
}
