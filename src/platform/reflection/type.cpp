/*
 * Defines the constant descriptors of the built-in types and puts values into boxes. `Type::New`,
 * `Type::Copy` and a `Signature::Run` with a result by value share one path: bytes of the type's
 * size are allocated, a callback constructs the value in them, and the box later destroys the
 * value before it frees the bytes. `DelegateType::Invoke` puts the delegate ahead of its arguments
 * and goes through `Signature::Run`.
 */
#include "platform/reflection/type.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/any.h"
#include "platform/core/bytes.h"
#include "platform/reflection/describe.h"

namespace reflection {
namespace {

template <class T>
constexpr Type Builtin(Kind kind, const char* name) {
    return {kind, name, &typeid(T), describe::ComparableValue<T, true>()};
}

/// A box for the value that `construct` makes in raw memory.
template <class Construct>
Box Boxed(const Type& type, Construct construct) {
    // Tested before anything is constructed, since the box has to be able to end the value's life.
    if (!type.value.destroy) throw std::logic_error(std::string(type.name) + " cannot be held by value");
    auto memory = std::make_unique_for_overwrite<std::byte[]>(type.value.size);
    // The bytes still belong to `memory` here: if a constructor throws they are freed, and
    // `destroy` is not run on a value that was never finished.
    construct(memory.get());
    return Box(memory.release(), [destroy = type.value.destroy](std::byte* value) {
        destroy(value);
        delete[] value;
    });
}

}  // namespace

// Overloads are numbered by these names: "Int32" has to sort before the name of `float`.
constinit const Type BUILTIN_TYPES[] = {
    {Kind::Void, "Void", &typeid(void), {}},
    Builtin<bool>(Kind::Bool, "Boolean"),
    Builtin<char>(Kind::Char, "Char"),
    Builtin<std::int8_t>(Kind::Int8, "Int8"),
    Builtin<std::uint8_t>(Kind::UInt8, "UInt8"),
    Builtin<std::int16_t>(Kind::Int16, "Int16"),
    Builtin<std::uint16_t>(Kind::UInt16, "UInt16"),
    Builtin<std::int32_t>(Kind::Int32, "Int32"),
    Builtin<std::uint32_t>(Kind::UInt32, "UInt32"),
    Builtin<std::int64_t>(Kind::Int64, "Int64"),
    Builtin<std::uint64_t>(Kind::UInt64, "UInt64"),
    Builtin<float>(Kind::Float, "Single"),
    Builtin<double>(Kind::Double, "Double"),
    Builtin<std::string>(Kind::String, "String"),
    Builtin<std::string_view>(Kind::StringView, "StringView"),
    Builtin<ByteView>(Kind::ByteView, "ByteView"),
    Builtin<Any>(Kind::Any, "Any"),
    Builtin<TypeId>(Kind::TypeId, "TypeId"),
};

constinit const ListType BYTES_TYPE = describe::List<Bytes, true>("Bytes", &BuiltinType(Kind::UInt8));

Box Type::New() const {
    if (!value.construct) throw std::logic_error(std::string(name) + " has no default value");
    return Boxed(*this, value.construct);
}

Box Type::Copy(const void* from) const {
    if (!value.copy) throw std::logic_error(std::string(name) + " cannot be copied");
    return Boxed(*this, [&](void* memory) { value.copy(memory, from); });
}

Box Signature::Run(Thunk thunk, Arguments arguments, std::size_t count) const {
    if (result.type->kind != Kind::Void && result.passing == Passing::Value) {
        return Boxed(*result.type, [&](void* memory) { thunk(arguments, count, memory); });
    }
    // Stays null for `Void`, which gives a null box. For a reference the thunk stores the address
    // here, and the box does not keep the referent alive.
    void* referent = nullptr;
    thunk(arguments, count, static_cast<void*>(&referent));
    return Box(Box(), referent);
}

Box DelegateType::Invoke(const void* delegate, Arguments arguments) const {
    std::vector<void*> all = {const_cast<void*>(delegate)};
    // `arguments` has one pointer for each parameter, without the delegate: with two parameters
    // the thunk gets three addresses and a count of 3.
    all.insert(all.end(), arguments, arguments + signature.parameters.size());
    return signature.Run(thunk, all.data(), all.size());
}

}  // namespace reflection
