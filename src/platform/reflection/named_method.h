#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/any.h"

namespace reflection {

class ModuleMethod;
struct Operation;

/// The module object that an adaptor stands for; any other object itself.
Ref<Object> Unwrap(const Ref<Object>& object);

/// A method that was found by its name on an object's class, native or of the module: public or not, of the instance
/// or static, the class's own or inherited.
class NamedMethod {
public:
    /// Nothing when the class has no such method. An adaptor is taken for its module object.
    static std::optional<NamedMethod> Find(Object& object, std::string_view name);

    /// The full name of the class that declares it.
    const std::string& DeclaringType() const { return m_declaringType; }

    /// Calls it on an object of the class that it was found on. A native method takes the first overload whose
    /// parameters have exactly the arguments' types; nothing fits a pointer or an optional, and an object fits any of
    /// its bases. Throws `std::invalid_argument` when none fits. Gives nothing for a result that cannot be copied.
    Any Invoke(Object& object, std::span<const Any> arguments) const;

private:
    NamedMethod() = default;

    std::string m_declaringType;
    std::vector<const Operation*> m_overloads;
    Ref<ModuleMethod> m_moduleMethod;
};

}  // namespace reflection
