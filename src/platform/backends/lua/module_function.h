#pragma once

#include "platform/backends/lua/interpreter.h"
#include "platform/reflection/type.h"

namespace lua {

/// A function of the module, as the game holds it. There is one for each function, so delegates made from it are equal.
class ModuleFunction final : public Object, public reflection::Callable {
public:
    static Ref<ModuleFunction> At(lua_State* L, int index);

    ModuleFunction(lua_State* L, int index);
    ~ModuleFunction() override;

    reflection::Box Call(const reflection::Signature& signature, reflection::Arguments arguments) override;

    const Anchor& Function() const { return m_function; }

private:
    Anchor m_function;
    const void* m_address;
};

/// A method that a class of the module declares.
class ModuleMethod final : public ScriptMethod {
public:
    ModuleMethod(lua_State* L, int index, const std::string& className, std::string methodName);

    reflection::Box CallAsReplacement(const reflection::Signature& signature, reflection::Arguments arguments,
                                      reflection::SlotForm form) override;
    void Invoke(reflection::ModuleObject* instance, std::span<const Any> arguments) override;

    /// Throws when the method does not take that many arguments.
    reflection::Box CallOn(const reflection::ModuleObject* instance, const reflection::Signature& signature,
                           reflection::Arguments arguments) const;

private:
    Anchor m_function;
    std::string m_label;  ///< "ui/tips.lua:12: OrvixHot.Tips.Show"
};

}  // namespace lua
