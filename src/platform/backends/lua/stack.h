#pragma once

#include <exception>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <lua.hpp>

#include "platform/script/script_error.h"

/// The script runtime on Lua. Its C++ build raises errors as exceptions, so any function here may be unwound.
namespace lua {

/// Raises a module error. The file and line are added on its way into Lua.
template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> pattern, Args&&... args) {
    throw ScriptError(fmt::format(pattern, std::forward<Args>(args)...));
}

/// Where the module's innermost function is: "ui/tips.lua:12: ". Empty when none is running.
std::string ModuleLocation(lua_State* L);

/// Raises `message` in Lua, behind the module's location.
int RaiseError(lua_State* L, const std::string& message);

/// What Lua calls in place of `Function`, which may then throw.
template <lua_CFunction Function>
int Guarded(lua_State* L) {
    std::string message;
    try {
        return Function(L);
    } catch (const std::exception& error) {
        message = error.what();
    }
    return RaiseError(L, message);
}

void PushText(lua_State* L, std::string_view text);
/// Empty for anything but a string.
std::string_view TextAt(lua_State* L, int index);

/// Pushes an array of the table's keys: the numbers in order, then the texts in order, then the rest.
void PushSortedKeys(lua_State* L, int index);

/// Makes sure of room for the few values that one function pushes.
void ReserveStack(lua_State* L);

/// A table of the runtime's own, one in each interpreter, made on first use.
class PrivateTable {
public:
    /// `weakness` is "k" or "v".
    explicit constexpr PrivateTable(const char* weakness = nullptr) : m_weakness(weakness) {}

    void Push(lua_State* L) const;

    /// Replaces the key on top of the stack by its value, and tells whether there is one.
    bool Get(lua_State* L) const;
    /// Pops a value and, below it, its key.
    void Set(lua_State* L) const;

private:
    const char* m_weakness;
};

/// Keeps a `T` in a userdata whose metatable, which the module cannot reach, has these methods.
template <class T>
class Userdata {
public:
    static T& Push(lua_State* L, T value, std::span<const luaL_Reg> metamethods, const char* name) {
        PushMetatable(L, metamethods, name);
        T* stored = ::new (lua_newuserdatauv(L, sizeof(T), 1)) T(std::move(value));
        lua_insert(L, -2);
        lua_setmetatable(L, -2);
        return *stored;
    }

    /// Null for any other value.
    static T* At(lua_State* L, int index) {
        if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
        void* memory = lua_touserdata(L, index);
        if (!lua_getmetatable(L, index)) return nullptr;
        const bool ours = lua_rawgetp(L, -1, &s_tag) != LUA_TNIL;
        lua_pop(L, 2);
        return ours ? static_cast<T*>(memory) : nullptr;
    }

private:
    static void PushMetatable(lua_State* L, std::span<const luaL_Reg> metamethods, const char* name);

    static inline char s_tag;
};

/// Adds the functions to the table on top of the stack.
void SetFunctions(lua_State* L, std::span<const luaL_Reg> functions);

/// Pushes a new metatable that the module can neither read nor replace.
void PushSealedMetatable(lua_State* L, std::span<const luaL_Reg> metamethods, const char* name);

template <class T>
void Userdata<T>::PushMetatable(lua_State* L, std::span<const luaL_Reg> metamethods, const char* name) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &s_tag) != LUA_TNIL) return;
    lua_pop(L, 1);
    PushSealedMetatable(L, metamethods, name);
    lua_pushboolean(L, true);
    lua_rawsetp(L, -2, &s_tag);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &s_tag);
}

/// What a function's debug information says.
struct FunctionInfo {
    std::size_t parameterCount = 0;
    bool isVariadic = false;
    bool takesSelf = false;
    std::string place;  ///< "ui/tips.lua:12"
};

FunctionInfo DescribeFunction(lua_State* L, int index);

}  // namespace lua
