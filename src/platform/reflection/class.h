#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/type.h"

namespace reflection {

class Slot;
struct Class;

/// A constructor, method or static function of a class or struct, whatever its access.
struct Operation {
    enum class Role : std::uint8_t { Instance, Static, Constructor };

    /// "ctor" for a constructor; "operator+" and the like for an operator. One that is not a member counts as a static
    /// operation of the first struct among its parameters.
    const char* name;
    const Class* owner;
    Role role;
    /// The instance comes first, named "self", also for a constructor. A generic operation's other parameters
    /// and its result are described as `Any`; its replacement is told their real types at each call.
    Signature signature;
    std::uint8_t required;  ///< How many parameters, with the instance, have no default argument.
    Thunk thunk;            ///< Null when it cannot be called: it is generic, or the constructor of an abstract class.
    Thunk ownThunk;         ///< For a virtual operation with a body: runs that of `owner`, not an override. Else null.
    Slot* slot;             ///< Null when it has none.

    /// The parameters without the instance.
    std::span<const Parameter> Parameters() const;
    /// "OrvixLogic.TowerManager.Sell"
    std::string FullName() const;

    /// Calls it with the first `count` parameters of the signature, and gives the result as `Signature::Run` does.
    /// Throws `std::logic_error` when it has no thunk or the count does not fit.
    Box Call(Arguments arguments, std::size_t count) const;
    /// The same, but never an override.
    Box CallOwn(Arguments arguments, std::size_t count) const;
    /// For a constructor: a new instance, made as by `Make` if it is an `Object`. The arguments have no instance.
    Box Construct(Arguments arguments, std::size_t count) const;
};

/// A field, a static field or a constant, whatever its access.
struct Field {
    const char* name;
    const Type* type;
    bool readOnly;
    std::size_t offset;
    const void* staticAddress;  ///< Null for a field of the instance.

    bool IsStatic() const { return staticAddress != nullptr; }
    /// `instance` points at the class that declares the field; it is ignored for a static one.
    void* Address(void* instance) const;
};

struct BaseClass {
    const Class* type;
    void* (*upcast)(void* derived);
};

/// A class, an interface or a struct. An instance of a class template, such as "SingletonStatic<ResourceMgr>", has the
/// operations to call; the template itself, "SingletonStatic", has their slots.
struct Class : Type {
    std::span<const BaseClass> bases;
    std::span<const Field> fields;
    /// Those that it declares itself. Those of one name are neighbours, in overload order.
    std::span<const Operation> operations;
    /// The object that an instance is or is a part of. Null for a type without virtual operations; it gives null for
    /// an instance that is no `Object`.
    Object* (*toObject)(void* instance);
    /// `dynamic_cast` to this class; null like `toObject`. Use `FromObject`.
    void* (*castObject)(Object* object);
    bool isObject;  ///< Whether it derives from `Object`.

    /// The overloads that it declares under this name.
    std::span<const Operation> OwnOperations(std::string_view name) const;
    /// The overloads of this class, then those of its bases, depth first.
    std::vector<const Operation*> FindOperations(std::string_view name) const;
    std::span<const Operation> Constructors() const { return OwnOperations("ctor"); }

    struct FoundField {
        const Class* owner = nullptr;
        const Field* field = nullptr;
    };
    /// In this class or a base.
    FoundField FindField(std::string_view name) const;

    /// One of the class's own slots by its name: "__Hotfix_Clear_1", "_c__Hotfix_ctor". "__Hotfix_get_Speed" finds the
    /// slot of `Speed()` or `GetSpeed()`, and "__Hotfix_set_Speed" that of `SetSpeed(v)`. Null when there is none.
    Slot* FindSlot(std::string_view slotName) const;

    /// Whether it is `base` or derives from it.
    bool Is(const Class& base) const;
    /// The part of an instance that is a `base`; null when there is none.
    void* Upcast(void* instance, const Class& base) const;
    /// The object as an instance of this class, also through a module object's other adaptors; null when it is none.
    void* FromObject(Object* object) const;
};

}  // namespace reflection
