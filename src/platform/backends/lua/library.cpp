/*
 * Fills the global table of a new Lua state in layers. Lua's own libraries come first, then the
 * prelude, which removes or wraps some of their functions, and then the runtime's functions, of
 * which `print` takes the place of Lua's. Classes, module objects and routines are opened last.
 * The functions for types accept both module classes and types of the game, and ask for the
 * module's first.
 */
#include "platform/backends/lua/library.h"

#include "platform/backends/lua/from_lua.h"
#include "platform/backends/lua/module_class.h"
#include "platform/backends/lua/module_object.h"
#include "platform/backends/lua/names.h"
#include "platform/backends/lua/routines.h"
#include "platform/backends/lua/to_lua.h"
#include "platform/core/log_sink.h"
#include "platform/reflection/registry.h"

namespace lua {
namespace {

using namespace reflection;

// The base and string libraries bring dofile, loadfile, load, warn and string.dump with them. The
// prelude sets these to nil, so it has to run after the libraries are open.
constexpr luaL_Reg STANDARD_LIBRARIES[] = {
    {LUA_GNAME, luaopen_base},        {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
    {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},    {LUA_UTF8LIBNAME, luaopen_utf8},
};

/// What is shorter said in Lua. Its argument raises an error at the module's line.
constexpr std::string_view PRELUDE = R"lua(
local fail = ...
local setmetatable, rawget, type = setmetatable, rawget, type

dofile, loadfile, load, warn, string.dump = nil

-- A finaliser would run the module's code in the middle of the runtime's.
function _G.setmetatable(value, metatable)
    if type(metatable) == "table" and rawget(metatable, "__gc") ~= nil then fail("__gc is not supported") end
    return setmetatable(value, metatable)
end

local bound = setmetatable({}, {__mode = "k"})

function bind(object, method)
    if object == nil then fail("bind takes an object, not nil") end
    local call = method
    if type(method) == "string" then call = object[method] end
    if type(call) ~= "function" then fail(("%s has no method '%s' to bind"):format(object, method)) end

    local methods = bound[object] or {}
    bound[object] = methods
    methods[call] = methods[call] or function(...) return call(object, ...) end
    return methods[call]
end
)lua";

int FailWithText(lua_State* L) {
    // The text is passed as an argument and not as the format, so braces in a message stay as they
    // are.
    Fail("{}", TextAt(L, 1));
}

int Print(lua_State* L) {
    std::string line;
    for (int index = 1, count = lua_gettop(L); index <= count; ++index) {
        // This honours __tostring and pushes its result, which is popped only after the text has
        // been copied into `line`.
        luaL_tolstring(L, index, nullptr);
        line.append(index > 1 ? "\t" : "").append(TextAt(L, -1));
        lua_pop(L, 1);
    }
    // From here on only `line` is used, which is C++ memory, because Lua may not be touched
    // without the lock.
    const Unlocked unlocked;
    LogSink::Info(line);
    return 0;
}

/// The type of a value, or the type of a full name; nil for one that is Lua's own, and for an unknown name.
int TypeOf(lua_State* L) {
    const std::string_view name = TextAt(L, 1);
    // An argument without text is taken as a value, any other as a full name. So typeof("abc")
    // looks for a type named abc, and a module class hides a type of the game with the same name.
    if (const ModuleClass* moduleClass = name.empty() ? ClassOfObjectAt(L, 1) : FindClassNamed(L, name)) {
        moduleClass->Push(L);
    } else if (const Type* type = HandleAt(L, 1) ? HandleAt(L, 1)->type : FindType(name)) {
        PushType(L, *type);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

int Is(lua_State* L) {
    const auto type = TypeAt(L, 2);
    if (!type) Fail("is takes a value and a type, not {}", Describe(L, 2));
    const ModuleClass* own = ClassOfObjectAt(L, 1);
    const Handle* handle = HandleAt(L, 1);
    if (const ModuleClass* wanted = ClassAt(L, 2)) {
        lua_pushboolean(L, own && own->DerivesFrom(*wanted));
    } else if (type->described && type->described->IsClassOrStruct()) {
        // CostOf gives an optional, so a cost of 0 still counts as yes. The test for an object or
        // handle keeps out plain Lua values that would merely convert to the type.
        lua_pushboolean(L, (own || handle) && CostOf(L, 1, *type->described));
    } else {
        lua_pushboolean(L, (handle && handle->type == type->described) ||
                               (own && type->described && own->Implements(*type->described)));
    }
    return 1;
}

int Copy(lua_State* L) {
    const Handle* handle = HandleAt(L, 1);
    if (!handle || !handle->type->value.copy) Fail("{} cannot be copied", Describe(L, 1));
    // Get fails for a value that is gone, so the copy has to be made while the original can still
    // be found.
    PushCopy(L, *handle->type, handle->Get());
    return 1;
}

bool IsVectorOf(const Type& list, const Type& element) {
    if (list.kind != Kind::List || !list.native) return false;
    const Type& own = *list.As<ListType>().element;
    // A list of shares in the element suits as well as a list of the element itself: for Weapon,
    // both a vector of Weapon and one of Ref to Weapon match.
    const bool suits = &own == &element || (own.kind == Kind::Ref && own.As<PointerType>().target == &element);
    return suits && TypeId(*list.native).FullName().starts_with("std.vector<");
}

/// `listof(Weapon)`: the type of the game's lists of that element.
int ListOf(lua_State* L) {
    const auto element = TypeAt(L, 1);
    if (!element || !element->described) Fail("listof takes a type of the game, not {}", Describe(L, 1));
    // The first match wins, so the order of AllTypes decides where the game has both forms of the
    // list. The walk is repeated at every call.
    for (const Type* type : AllTypes()) {
        if (!IsVectorOf(*type, *element->described)) continue;
        PushType(L, *type);
        return 1;
    }
    Fail("the game has no list of {}", element->FullName());
}

constexpr luaL_Reg FUNCTIONS[] = {
    {"print", Guarded<Print>}, {"typeof", Guarded<TypeOf>}, {"is", Guarded<Is>},
    {"copy", Guarded<Copy>},   {"listof", Guarded<ListOf>},
};

}  // namespace

void OpenLibrary(lua_State* L) {
    for (const luaL_Reg& library : STANDARD_LIBRARIES) {
        luaL_requiref(L, library.name, library.func, /*glb=*/1);
        lua_pop(L, 1);
    }
    // Errors here and in the call below are raised as Lua errors, so the caller must be inside a
    // protected call, such as the one in Interpreter::Run.
    if (luaL_loadbufferx(L, PRELUDE.data(), PRELUDE.size(), "=runtime", "t") != LUA_OK) lua_error(L);
    // This becomes the chunk's `...`, which the prelude keeps as `fail`.
    lua_pushcfunction(L, &Guarded<FailWithText>);
    lua_call(L, 1, 0);

    lua_pushglobaltable(L);
    SetFunctions(L, FUNCTIONS);
    lua_pop(L, 1);
    OpenClasses(L);
    OpenModuleObjects(L);
    OpenRoutines(L);
}

}  // namespace lua
