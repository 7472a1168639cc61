/*
 * Helpers for calling the reflection registry through its untyped interface, where arguments are
 * arrays of addresses and results are shared boxes. They do the casting, boxing and lookups that
 * the tests would otherwise repeat.
 */
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/reflection/registry.h"
#include "platform/reflection/slot.h"

using ErasedFunction = std::function<reflection::Box(const reflection::Signature&, reflection::Arguments)>;

/// Stands for a function of the module.
class FakeCallable final : public reflection::Callable {
public:
    explicit FakeCallable(ErasedFunction function) : m_function(std::move(function)) {}

    reflection::Box Call(const reflection::Signature& signature, reflection::Arguments arguments) override {
        return m_function(signature, arguments);
    }

private:
    ErasedFunction m_function;
};

// Nothing checks the type: `T` must be exactly what is stored at the address.
template <class T>
T& ValueAt(void* address) {
    return *static_cast<T*>(address);
}

template <class T>
reflection::Box Boxed(T value) {
    return std::make_shared<T>(std::move(value));
}

inline const reflection::Class& ClassNamed(const std::string& name) {
    const reflection::Class* type = reflection::FindClass(name);
    if (!type) throw std::runtime_error("No class " + name);
    return *type;
}

/// Calls the first operation of that name, with the instance as the first argument if it has one.
template <class... Values>
reflection::Box CallOperation(const reflection::Class& type, const char* name, Values&&... values) {
    // The closing null keeps the array from being empty when no values are passed; the count given
    // to `Call` leaves it out. The addresses are those of the caller's own objects, so an
    // operation can change them.
    void* const arguments[] = {&values..., nullptr};
    return type.FindOperations(name).at(0)->Call(arguments, sizeof...(values));
}
