/*
 * Helpers on the Lua C API for errors with a location, texts, sorted keys, private tables,
 * metatables and debug information. A `PrivateTable` lives in the registry under its own C++
 * address, so the object must stay where it is; `Get` and `Set` both go through `Push`, which
 * makes the table when it is missing.
 */
#include "platform/backends/lua/stack.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace lua {

std::string ModuleLocation(lua_State* L) {
    lua_Debug frame;
    for (int level = 0; lua_getstack(L, level, &frame); ++level) {
        lua_getinfo(L, "Sl", &frame);
        // Lua marks a chunk that came from a file with a leading '@', which is skipped in the
        // result. C functions have no such mark, so the search goes on to their callers.
        if (frame.source[0] == '@') return fmt::format("{}:{}: ", frame.source + 1, frame.currentline);
    }
    return {};
}

int RaiseError(lua_State* L, const std::string& message) {
    // Makes room for the message, however full the failing function left the stack.
    lua_settop(L, 0);
    PushText(L, ModuleLocation(L) + message);
    return lua_error(L);
}

void PushText(lua_State* L, std::string_view text) {
    lua_pushlstring(L, text.data(), text.size());
}

std::string_view TextAt(lua_State* L, int index) {
    // `lua_tolstring` would turn a number into a string in place, which confuses `lua_next` when
    // the number is a key.
    if (lua_type(L, index) != LUA_TSTRING) return {};
    std::size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return {text, size};
}

void PushSortedKeys(lua_State* L, int index) {
    std::vector<std::tuple<int, lua_Integer, std::string_view, lua_Integer>> order;
    lua_newtable(L);
    // The body overwrites the value with a copy of the key, and the loop step stores that copy
    // under its serial number and pops it, so that `lua_next` finds the key on top. The first
    // table also keeps the strings alive that `order` views. `index` must be absolute.
    for (lua_pushnil(L); lua_next(L, index); lua_rawseti(L, -3, std::get<3>(order.back()))) {
        lua_copy(L, -2, -1);
        const lua_Integer number = lua_isinteger(L, -1) ? lua_tointeger(L, -1) : 0;
        order.emplace_back(lua_type(L, -1), number, TextAt(L, -1), std::ssize(order) + 1);
    }
    std::ranges::sort(order);

    lua_newtable(L);
    for (lua_Integer position = 0; const auto& key : order) {
        lua_rawgeti(L, -2, std::get<3>(key));
        lua_rawseti(L, -2, ++position);
    }
    lua_replace(L, -2);
}

void ReserveStack(lua_State* L) {
    if (!lua_checkstack(L, LUA_MINSTACK)) Fail("stack overflow");
}

void PrivateTable::Push(lua_State* L) const {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, this) != LUA_TNIL) return;
    lua_pop(L, 1);
    lua_newtable(L);
    if (m_weakness) {
        lua_newtable(L);
        lua_pushstring(L, m_weakness);
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
    }
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, this);
}

bool PrivateTable::Get(lua_State* L) const {
    Push(L);
    // Puts the table below the key for the lookup; the result then takes the table's place. When
    // nothing is found, a nil stays for the caller to pop.
    lua_insert(L, -2);
    const bool found = lua_rawget(L, -2) != LUA_TNIL;
    lua_replace(L, -2);
    return found;
}

void PrivateTable::Set(lua_State* L) const {
    Push(L);
    lua_insert(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void SetFunctions(lua_State* L, std::span<const luaL_Reg> functions) {
    for (const luaL_Reg& function : functions) {
        lua_pushcfunction(L, function.func);
        lua_setfield(L, -2, function.name);
    }
}

void PushSealedMetatable(lua_State* L, std::span<const luaL_Reg> metamethods, const char* name) {
    lua_newtable(L);
    SetFunctions(L, metamethods);
    // With `__metatable` set, Lua's `getmetatable` returns the name and `setmetatable` raises an
    // error.
    for (const char* key : {"__name", "__metatable"}) {
        lua_pushstring(L, name);
        lua_setfield(L, -2, key);
    }
}

FunctionInfo DescribeFunction(lua_State* L, int index) {
    lua_pushvalue(L, index);
    // Must come before `lua_getinfo`, which pops the function because of the '>'. The name is null
    // for a function without parameters.
    const char* firstParameter = lua_getlocal(L, nullptr, 1);
    lua_Debug info;
    lua_getinfo(L, ">Su", &info);
    return {.parameterCount = info.nparams,
            .isVariadic = info.isvararg != 0,
            .takesSelf = info.nparams > 0 && firstParameter && std::string_view(firstParameter) == "self",
            .place = fmt::format("{}:{}", info.source + 1, info.linedefined)};
}

}  // namespace lua
