#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/any.h"
#include "platform/reflection/adaptor.h"
#include "platform/reflection/slot.h"

class ScriptClass;

/// A type that module code can name: one of the game's, one of the module's own, or none.
struct ScriptType {
    const reflection::Type* game = nullptr;
    const ScriptClass* module = nullptr;

    explicit operator bool() const { return game || module; }
    std::string FullName() const;
};

/// An attribute on a class or method of the module. A type among its arguments is a `ScriptType`.
struct ScriptAttribute {
    std::string fullName;
    std::vector<Any> arguments;
};

/// A static field of a module class.
struct ScriptField {
    std::string name;
    std::string typeName;  ///< The declared type's full name; without a declaration, what its first value was.
};

/// A method of a module class. Any thread may call it. An error of the module's code throws `ScriptError`; once the
/// domain has closed, a call does nothing and gives the result type's default.
class ScriptMethod : public reflection::ModuleMethod {
public:
    /// Calls a static method as the replacement of an operation.
    virtual reflection::Box CallAsReplacement(const reflection::Signature& signature, reflection::Arguments arguments,
                                              reflection::SlotForm form) = 0;

    /// Drops the result. `instance` is ignored by a static method.
    virtual void Invoke(reflection::ModuleObject* instance, std::span<const Any> arguments) = 0;

    bool Takes(std::size_t count) const { return isVariadic ? count >= parameterCount : count == parameterCount; }

    std::string name;
    bool isStatic = false;
    bool isVariadic = false;
    std::size_t parameterCount = 0;  ///< Without the instance.
    std::vector<ScriptAttribute> attributes;
};

/// A class of the module. Good for as long as its domain.
class ScriptClass {
public:
    virtual ~ScriptClass() = default;

    /// Runs the parameterless constructor; null when the class has only one with parameters.
    virtual Ref<reflection::ModuleObject> Instantiate() const = 0;

    virtual void SetStaticField(const std::string& name, const Any& value) const = 0;

    /// Inherited ones too; of any parameter count when none is given.
    Ref<ScriptMethod> FindMethod(std::string_view name, std::optional<std::size_t> parameterCount = {}) const;
    /// Only its own.
    const ScriptField* FindField(std::string_view name) const;

    /// Without its namespaces.
    std::string Name() const;

    std::string fullName;               ///< "OrvixHot.Tips", or "OrvixHot.Tips/Row" for a nested class.
    const ScriptClass* base = nullptr;  ///< Null also when its base class is the game's.
    std::vector<ScriptAttribute> attributes;
    std::vector<Ref<ScriptMethod>> methods;  ///< Its own, in the order of their declarations.
    std::vector<ScriptField> fields;
};
