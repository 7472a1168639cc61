#pragma once

#include <concepts>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/delegate.h"
#include "platform/reflection/class.h"
#include "platform/reflection/foreign_call.h"

/// What generated code builds its descriptors from. `Copyable` is told and not detected, since a standard container
/// claims that it can be copied whatever its elements are.
namespace reflection::describe {

template <class T>
[[gnu::always_inline]] inline T& At(const void* value) {
    return *static_cast<T*>(const_cast<void*>(value));
}

[[gnu::always_inline]] inline void* Address(const void* value) {
    return const_cast<void*>(value);
}

template <class T, bool Copyable>
constexpr ValueOperations Value() {
    ValueOperations value;
    value.size = sizeof(T);
    if constexpr (std::is_destructible_v<T> && !std::is_abstract_v<T> && !std::is_base_of_v<Object, T>) {
        value.destroy = [](void* self) { At<T>(self).~T(); };
        if constexpr (std::is_default_constructible_v<T>) value.construct = [](void* memory) { ::new (memory) T(); };
        if constexpr (Copyable && std::is_copy_constructible_v<T>) {
            value.copy = [](void* memory, const void* from) { ::new (memory) T(At<const T>(from)); };
        }
        if constexpr (Copyable && std::is_copy_assignable_v<T>) {
            value.assign = [](void* self, const void* from) { At<T>(self) = At<const T>(from); };
        }
    }
    return value;
}

template <class T, bool Copyable>
constexpr ValueOperations ComparableValue() {
    ValueOperations value = Value<T, Copyable>();
    if constexpr (requires(const T& a) {
                      { a == a } -> std::same_as<bool>;
                  }) {
        value.equal = [](const void* a, const void* b) { return At<const T>(a) == At<const T>(b); };
    }
    if constexpr (std::is_class_v<T> && requires(const T& a) {
                      { a < a } -> std::same_as<bool>;
                  }) {
        value.less = [](const void* a, const void* b) { return At<const T>(a) < At<const T>(b); };
    }
    return value;
}

template <class T, bool Copyable>
constexpr Type Opaque(const char* name) {
    return {Kind::Opaque, name, &typeid(T), Value<T, Copyable>()};
}

template <class T>
constexpr EnumType Enum(const char* name, const Type* underlying, std::span<const Enumerator> enumerators) {
    return {
        {Kind::Enum, name, &typeid(T), ComparableValue<std::underlying_type_t<T>, true>()}, underlying, enumerators};
}

/// Every raw pointer is laid out as `void*` is, every `Ref` as `Ref<void>` and every `Weak` as `Weak<void>`, and so are
/// the containers of them. One set of operations serves them all, which halves the time that the tables take to
/// compile; this gives such a descriptor the identity of the type that it stands for.
template <class Descriptor>
constexpr Descriptor StandingFor(const std::type_info& native, Descriptor layout) {
    layout.native = &native;
    return layout;
}

/// `P` is `void*`, `Ref<void>` or `Weak<void>`.
template <class P>
constexpr PointerType Pointer(const char* name, const Type* target, bool toConst = false) {
    PointerType type{{Kind::Pointer, name, nullptr, Value<P, true>()}, target, toConst, nullptr, nullptr};
    if constexpr (std::is_pointer_v<P>) {
        type.get = [](const void* self) { return Ref<void>(Ref<void>(), At<P>(self)); };
        type.set = [](void* self, const Ref<void>& to) { At<P>(self) = to.get(); };
    } else if constexpr (std::is_same_v<P, Ref<void>>) {
        type.kind = Kind::Ref;
        type.get = [](const void* self) { return At<P>(self); };
        type.set = [](void* self, const Ref<void>& to) { At<P>(self) = to; };
    } else {
        type.kind = Kind::Weak;
        type.get = [](const void* self) { return At<P>(self).lock(); };
        type.set = [](void* self, const Ref<void>& to) { At<P>(self) = to; };
    }
    return type;
}

template <class O, bool Copyable>
constexpr OptionalType Optional(const char* name, const Type* element) {
    OptionalType type{{Kind::Optional, name, &typeid(O), Value<O, Copyable>()},
                      element,
                      [](void* self) { return At<O>(self) ? Address(&*At<O>(self)) : nullptr; },
                      nullptr};
    if constexpr (Copyable && std::is_copy_assignable_v<O>) {
        type.set = [](void* self, const void* from) {
            At<O>(self) = from ? O(At<const typename O::value_type>(from)) : O();
        };
    }
    return type;
}

inline constexpr bool BOOLS[] = {false, true};

template <class L, bool Copyable>
constexpr ListType List(const char* name, const Type* element) {
    using T = typename L::value_type;
    constexpr bool CAN_SET = Copyable && std::is_copy_assignable_v<T>;
    ListType type{};
    static_cast<Type&>(type) = {Kind::List, name, &typeid(L), Value<L, CAN_SET>()};
    type.element = element;
    type.count = [](const void* self) { return At<L>(self).size(); };
    type.at = [](void* self, std::size_t index) {
        if constexpr (std::is_same_v<T, bool>) {
            return Address(&BOOLS[*std::next(At<L>(self).begin(), index) ? 1 : 0]);
        } else {
            return Address(&*std::next(At<L>(self).begin(), index));
        }
    };
    if constexpr (CAN_SET) {
        type.set = [](void* self, std::size_t index, const void* from) {
            *std::next(At<L>(self).begin(), index) = At<const T>(from);
        };
    }
    if constexpr (CAN_SET && requires(L & list) { list.clear(); }) {
        type.insert = [](void* self, std::size_t index, const void* from) {
            At<L>(self).insert(std::next(At<L>(self).begin(), index), At<const T>(from));
        };
        type.erase = [](void* self, std::size_t index) { At<L>(self).erase(std::next(At<L>(self).begin(), index)); };
        type.clear = [](void* self) { At<L>(self).clear(); };
    }
    return type;
}

template <class S>
constexpr SpanType Span(const char* name, const Type* element) {
    return {{Kind::Span, name, &typeid(S), Value<S, true>()},
            element,
            [](const void* self) { return At<S>(self).size(); },
            [](const void* self) { return Address(At<S>(self).data()); },
            [](void* self, void* data, std::size_t count) {
                At<S>(self) = S(static_cast<typename S::pointer>(data), count);
            }};
}

template <class M, bool Copyable>
constexpr MapType Map(const char* name, const Type* key, const Type* element) {
    using K = const typename M::key_type;
    constexpr bool IS_MAP = requires {
        typename M::mapped_type;
    };
    MapType type{};
    static_cast<Type&>(type) = {IS_MAP ? Kind::Map : Kind::Set, name, &typeid(M), Value<M, Copyable>()};
    type.key = key;
    type.element = element;
    type.count = [](const void* self) { return At<M>(self).size(); };
    type.erase = [](void* self, const void* which) { return At<M>(self).erase(At<K>(which)) != 0; };
    type.clear = [](void* self) { At<M>(self).clear(); };
    if constexpr (IS_MAP) {
        using T = typename M::mapped_type;
        type.find = [](void* self, const void* which) {
            const auto entry = At<M>(self).find(At<K>(which));
            return entry == At<M>(self).end() ? nullptr : Address(&entry->second);
        };
        type.forEach = [](void* self, MapType::Visitor visit, void* context) {
            for (auto& entry : At<M>(self)) {
                visit(context, &entry.first, &entry.second);
            }
        };
        if constexpr (Copyable && std::is_copy_assignable_v<T>) {
            type.set = [](void* self, const void* which, const void* from) {
                At<M>(self).insert_or_assign(At<K>(which), At<const T>(from));
            };
        }
    } else {
        type.find = [](void* self, const void* which) {
            const auto entry = At<M>(self).find(At<K>(which));
            return entry == At<M>(self).end() ? nullptr : Address(&*entry);
        };
        type.forEach = [](void* self, MapType::Visitor visit, void* context) {
            for (K& entry : At<M>(self)) {
                visit(context, &entry, Address(&entry));
            }
        };
        type.set = [](void* self, const void* which, const void*) { At<M>(self).insert(At<K>(which)); };
    }
    return type;
}

/// An argument for a parameter of type `A`.
template <class A>
[[gnu::always_inline]] inline decltype(auto) Pass(void* argument) {
    using T = std::remove_reference_t<A>;
    if constexpr (std::is_lvalue_reference_v<A> || std::is_copy_constructible_v<A>) {
        return At<T>(argument);
    } else {
        return static_cast<T&&>(At<T>(argument));
    }
}

template <class D, const DelegateType& Self>
struct DelegateOperations;

template <class R, class... A, const DelegateType& Self>
struct DelegateOperations<Delegate<R(A...)>, Self> {
    using D = Delegate<R(A...)>;

    static R CallForeign(void* callable, A&&... values) {
        void* const arguments[] = {Address(&values)..., nullptr};
        return TakeResult<R>(CallKeepingResult(At<Callable>(callable), Self.signature, arguments));
    }

    static void Set(void* self, const Ref<Callable>& callable) {
        At<D>(self) = callable ? D::template FromErased<&CallForeign>(callable) : D();
    }

    template <std::size_t... I>
    static void Invoke(Arguments arguments, std::size_t /*count*/, [[maybe_unused]] void* result) {
        const D& delegate = At<D>(arguments[0]);
        if constexpr (std::is_void_v<R>) {
            delegate(Pass<A>(arguments[I + 1])...);
        } else if constexpr (std::is_reference_v<R>) {
            At<void*>(result) = Address(&delegate(Pass<A>(arguments[I + 1])...));
        } else {
            ::new (result) R(delegate(Pass<A>(arguments[I + 1])...));
        }
    }

    template <std::size_t... I>
    static constexpr Thunk InvokeOf(std::index_sequence<I...>) {
        return &Invoke<I...>;
    }

    static constexpr Thunk INVOKE = InvokeOf(std::index_sequence_for<A...>());
};

template <class D, const DelegateType& Self>
constexpr DelegateType DelegateOf(const char* name, Signature signature) {
    return {{Kind::Delegate, name, &typeid(D), ComparableValue<D, true>()},
            signature,
            [](const void* self) { return static_cast<bool>(At<D>(self)); },
            &DelegateOperations<D, Self>::Set,
            DelegateOperations<D, Self>::INVOKE};
}

template <class S>
constexpr SignalType SignalOf(const char* name, const DelegateType* handler, void (*raise)(const void*, Arguments)) {
    using H = typename S::Handler;
    return {{Kind::Signal, name, &typeid(S), Value<S, true>()},
            handler,
            [](void* self, const void* which) { At<S>(self).Add(At<H>(which)); },
            [](void* self, const void* which) { At<S>(self).Remove(At<H>(which)); },
            [](void* self) { At<S>(self).Clear(); },
            [](const void* self) { return At<S>(self).Count(); },
            raise};
}

template <class Derived, class Base>
void* Upcast(void* derived) {
    return static_cast<Base*>(static_cast<Derived*>(derived));
}

/// Null when the implicit constructor is deleted.
template <class T>
constexpr Thunk ImplicitConstructor() {
    if constexpr (std::is_default_constructible_v<T>) {
        return [](Arguments arguments, std::size_t, void*) { ::new (arguments[0]) T(); };
    } else {
        return nullptr;
    }
}

template <class T, Kind ClassOrStruct, bool Copyable>
constexpr Class ClassOf(const char* name, std::span<const BaseClass> bases, std::span<const Field> fields,
                        std::span<const Operation> operations) {
    constexpr bool IS_OBJECT = std::is_base_of_v<Object, T>;
    Class type{{ClassOrStruct, name, &typeid(T), {}}, bases, fields, operations, nullptr, nullptr, IS_OBJECT};
    // A pair claims that it can be compared whatever its halves are.
    if constexpr (ClassOrStruct == Kind::Struct && !requires { typename T::first_type; }) {
        type.value = ComparableValue<T, Copyable>();
    } else {
        type.value = Value<T, Copyable>();
    }
    if constexpr (std::is_polymorphic_v<T>) {
        type.toObject = [](void* self) { return const_cast<Object*>(ObjectOf(&At<T>(self))); };
        type.castObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
    }
    return type;
}

}  // namespace reflection::describe
