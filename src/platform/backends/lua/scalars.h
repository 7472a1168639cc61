#pragma once

#include <cstdint>

#include "platform/reflection/type.h"

namespace lua {

/// The kind that a value is stored as: for an enumeration, that of its integer.
inline reflection::Kind StorageKind(const reflection::Type& type) {
    return type.kind == reflection::Kind::Enum ? type.As<reflection::EnumType>().underlying->kind : type.kind;
}

inline bool IsInteger(const reflection::Type& type) {
    const reflection::Kind kind = StorageKind(type);
    return kind >= reflection::Kind::Char && kind <= reflection::Kind::UInt64;
}

inline bool IsReal(const reflection::Type& type) {
    return type.kind == reflection::Kind::Float || type.kind == reflection::Kind::Double;
}

/// A number, a truth value or an enumeration.
inline bool IsScalar(const reflection::Type& type) {
    return type.kind == reflection::Kind::Bool || IsInteger(type) || IsReal(type);
}

/// Calls `visit` with a zero of the C++ integer that a value of `type` is stored as.
template <class Visitor>
auto VisitInteger(const reflection::Type& type, Visitor visit) {
    using enum reflection::Kind;
    switch (StorageKind(type)) {
        case Int8: return visit(std::int8_t{});
        case Int16: return visit(std::int16_t{});
        case UInt16: return visit(std::uint16_t{});
        case Int32: return visit(std::int32_t{});
        case UInt32: return visit(std::uint32_t{});
        case Int64: return visit(std::int64_t{});
        case UInt64: return visit(std::uint64_t{});
        default: return visit(std::uint8_t{});
    }
}

}  // namespace lua
