#pragma once

#include "platform/backends/lua/interpreter.h"

namespace lua {

/// A class that the module has declared with `class`. To the module it is an empty table whose metatable leads to the
/// members, so that every assignment to it is seen.
class ModuleClass final : public ScriptClass {
public:
    /// From the arguments of `class` on the stack: the full name, then the base class and the interfaces.
    static Ref<ModuleClass> Declare(lua_State* L);

    Ref<reflection::ModuleObject> Instantiate() const override;
    void SetStaticField(const std::string& name, const Any& value) const override;

    void Push(lua_State* L) const { m_table->Push(L); }
    /// The methods and static fields, with those of the module's base classes behind them.
    void PushMembers(lua_State* L) const { m_members->Push(L); }

    /// Pushes an instance whose constructor has not run.
    void PushBlankInstance(lua_State* L) const;
    /// Runs the constructor on the instance at `index`, with all above it as arguments, and leaves it on top.
    void RunConstructor(lua_State* L, int index) const;

    /// Whether it derives from a class of the game, or implements an interface.
    bool Implements(const reflection::Type& type) const;
    bool DerivesFrom(const ScriptClass& other) const;

    TypeId id;
    std::vector<const reflection::AdaptorFactory*> adaptors;  ///< That of the game's base class first.
    bool hasGameBase = false;

private:
    void AddSupertype(lua_State* L, int index);
    void MakeTables(lua_State* L);
    void DeclareMember(lua_State* L);
    static int Assign(lua_State* L);

    std::optional<Anchor> m_table;
    std::optional<Anchor> m_members;
    std::optional<Anchor> m_instanceMetatable;
};

/// Null unless the value is a class of the module.
const ModuleClass* ClassAt(lua_State* L, int index);
/// Null unless the value is an instance of one.
const ModuleClass* ClassOfObjectAt(lua_State* L, int index);
const ModuleClass* FindClassNamed(lua_State* L, std::string_view fullName);

/// Adds `class` and `field`.
void OpenClasses(lua_State* L);

}  // namespace lua
