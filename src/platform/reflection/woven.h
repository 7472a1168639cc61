#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <typeinfo>

#include "platform/reflection/foreign_call.h"
#include "platform/reflection/slot.h"

/// What the slot tests in the woven copies of the game's files call. Every game file includes this: keep it light.
namespace reflection {

struct ByAddress {
    const void* address;
};

/// The last field of a class whose constructor the compiler writes. Its initialiser tests the constructor's slot. Each
/// class has a type of its own: the field of a class and that of its base, were they one type, could not share an
/// address, and the class would grow by its alignment.
template <class Owner>
struct Constructed {
    [[gnu::always_inline]] explicit Constructed(bool /*replaced*/) {}
};

[[gnu::always_inline]] inline void* AddressOfArgument(ByAddress& argument) {
    return const_cast<void*>(argument.address);
}

template <class T>
[[gnu::always_inline]] inline void* AddressOfArgument(T& argument) {
    return &argument;
}

/// How the slot test passes a parameter that its operation takes by value. A copy on the cold path, for a trivially
/// copyable value that fits in two registers: were its address taken, the operation would keep it in memory and grow
/// too large to be inlined. The address of any other.
template <class T>
[[gnu::always_inline]] inline auto ByValueOrAddress(T& argument) {
    if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= 2 * sizeof(void*)) {
        return argument;
    } else {
        return ByAddress{&argument};
    }
}

/// Calls the replacement. Operations of one shape share one instance of this.
template <class Result, class... Values>
[[gnu::cold, gnu::noinline, gnu::no_sanitize_address]] Result Divert(const Slot& slot, Values... values) {
    void* const arguments[] = {AddressOfArgument(values)..., nullptr};
    return TakeResult<Result>(slot.Divert(arguments));
}

/// A constructor's slot comes after its body and still needs the arguments, so they are then copied and not moved.
template <class T>
std::remove_const_t<T> MoveUnlessFilled(const SlotFlag& filled, T& argument) {
    if constexpr (std::is_copy_constructible_v<T>) {
        if (filled.IsSet()) return argument;
    }
    return static_cast<T&&>(argument);
}

/// An argument or the result of a generic operation, whose type is looked up when the replacement is called.
struct GenericValue {
    enum class Form { Value, Reference, Pointer, Ref };

    const std::type_info* pointerType;  ///< Of a pointer to the value, which need only be declared.
    Form form;
    const void* address = nullptr;
};

template <class T>
struct Generic {
    static constexpr GenericValue::Form FORM = GenericValue::Form::Value;
    using Target = T;
    [[gnu::always_inline]] static const void* Address(const T& value) { return (const void*)&value; }
};

template <>
struct Generic<void> {
    static constexpr GenericValue::Form FORM = GenericValue::Form::Value;
    using Target = void;
};

template <class T>
struct Generic<T&> {
    static constexpr GenericValue::Form FORM = GenericValue::Form::Reference;
    using Target = T;
};

template <class T>
struct Generic<T*> {
    static constexpr GenericValue::Form FORM = GenericValue::Form::Pointer;
    using Target = T;
    [[gnu::always_inline]] static const void* Address(T* const& pointer) { return &pointer; }
};

template <class T>
struct Generic<Ref<T>> {
    static constexpr GenericValue::Form FORM = GenericValue::Form::Ref;
    using Target = T;
    [[gnu::always_inline]] static const void* Address(const Ref<T>& pointer) { return &pointer; }
};

/// An argument of a type that is not described arrives as nothing; such a result throws `std::logic_error`.
Box CallGeneric(const Slot& slot, const GenericValue& result, std::span<const GenericValue> arguments);

template <class Result, class... Values>
[[gnu::cold, gnu::noinline, gnu::no_sanitize_address]] Result DivertGeneric(const Slot& slot, const Values&... values) {
    const GenericValue all[] = {
        {&typeid(typename Generic<Result>::Target*), Generic<Result>::FORM},
        {&typeid(typename Generic<Values>::Target*), Generic<Values>::FORM, Generic<Values>::Address(values)}...};
    return TakeResult<Result>(CallGeneric(slot, all[0], {all + 1, sizeof...(values)}));
}

}  // namespace reflection
