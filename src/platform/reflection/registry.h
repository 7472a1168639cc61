#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/any.h"
#include "platform/reflection/class.h"

namespace reflection {

/// By its full name, in which "/" or "+" may stand before a nested type, or by a short name such as "int". Else null.
const Type* FindType(std::string_view fullName);
/// Null for a module class and for a type that occurs in no described declaration.
const Type* FindType(TypeId type);

/// As `FindType`, but only classes and structs.
const Class* FindClass(std::string_view fullName);
const Class* FindClass(TypeId type);

/// An object as an instance of a described class.
struct Instance {
    const Class* type = nullptr;
    void* address = nullptr;
};

/// The object's C++ class or, if that is not described (an adaptor, a class of a test), the most derived one of its
/// bases that is. The type is null when there is none.
Instance InstanceOf(Object& object);

/// Every described type, in no particular order.
std::vector<const Type*> AllTypes();

/// A copy of a value, or the object that it is or points at. Nothing for an empty pointer or optional. Throws
/// `std::logic_error` for a value that cannot be copied.
Any ToAny(const Type& type, const void* value);

/// Declared at namespace scope by generated code. The registry does not change once `main` has begun.
class Registration {
public:
    explicit Registration(std::span<const Type* const> types);
};

}  // namespace reflection
