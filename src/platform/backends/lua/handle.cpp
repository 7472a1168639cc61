/*
 * Pushes values of the game to Lua as userdata handles and finds the value behind one again at
 * every use. PushHandle stores the type, address and Place, and ties a part to the handle that
 * holds it. Get and GetForWriting both go through Find, which climbs the chain of holders and
 * gives null once a link is gone. When Lua collects a handle, its share in the owner passes to the
 * Interpreter.
 */
#include "platform/backends/lua/handle.h"

#include "platform/backends/lua/containers.h"
#include "platform/backends/lua/interpreter.h"
#include "platform/backends/lua/members.h"
#include "platform/backends/lua/module_class.h"
#include "platform/backends/lua/module_object.h"
#include "platform/backends/lua/names.h"
#include "platform/backends/lua/operations.h"
#include "platform/backends/lua/operators.h"

namespace lua {
namespace {

/// Leaves an empty handle, which needs no destructor: a table with weak keys can still lead to it.
int Collect(lua_State* L) {
    Handle& handle = *HandleAt(L, 1);
    Interpreter::Of(L).ReleaseLater(std::move(handle.place.owner));
    // Only the type stays. With no address, locator or flag left, Find gives null, so a late use
    // fails in Get with the type's name.
    handle = Handle{.type = handle.type};
    return 0;
}

constexpr luaL_Reg METAMETHODS[] = {
    {"__gc", Guarded<Collect>},
    {"__index", Guarded<IndexHandle>},
    {"__newindex", Guarded<AssignInHandle>},
    {"__call", Guarded<CallDelegate>},
    {"__len", Guarded<CountElements>},
    {"__pairs", Guarded<WalkElements>},
    {"__add", Guarded<Add>},
    {"__sub", Guarded<Subtract>},
    {"__mul", Guarded<Multiply>},
    {"__div", Guarded<Divide>},
    {"__unm", Guarded<Negate>},
    {"__eq", Guarded<IsEqual>},
    {"__lt", Guarded<IsLess>},
    {"__le", Guarded<IsLessOrEqual>},
    {"__concat", Guarded<Concatenate>},
    {"__tostring", Guarded<HandleToText>},
};

}  // namespace

// The steps chain: the outer locator runs first and `step` gets its result. Without an outer one
// the base is `value` itself, so 0x1000 and a step that adds 8 give 0x1008, whatever is passed in.
Place Place::Inside(void* value, Locator step) const {
    Place inner = *this;
    inner.locate = [outer = locate, value, step = std::move(step)](void* in) {
        void* found = outer ? outer(in) : value;
        return found ? step(found) : nullptr;
    };
    return inner;
}

void* Handle::Find() const {
    if (place.expired && *place.expired) return nullptr;
    if (!place.locate) return address;
    if (!holder) return place.locate(nullptr);
    void* whole = holder->Find();
    return whole ? place.locate(whole) : nullptr;
}

void* Handle::Get() const {
    void* value = Find();
    if (!value) Fail("this {} is gone: it was only lent, or has been removed. Keep a copy() of it instead", type->name);
    return value;
}

void* Handle::GetForWriting(lua_State* L) const {
    if (isSnapshot) Fail("this {} is a copy of the game's: change a copy() of it, and assign that", type->name);
    if (place.readOnly) Fail("this {} is read-only", type->name);
    void* value = Get();
    // A handle with a flag skips this: if the flag came from UntilNextChange, the call would set
    // it and expire the handle by its own write.
    if (!place.expired) Interpreter::Of(L).NoteChange();
    return value;
}

Handle& PushHandle(lua_State* L, const Type& type, void* address, Place place) {
    const int holder = place.holder;
    Handle handle = {.type = &type, .address = address, .place = std::move(place)};
    // This is a plain pointer into the holder's userdata, so the user value set below must keep
    // that userdata from being collected.
    if (holder) handle.holder = HandleAt(L, holder);
    Handle& pushed = Userdata<Handle>::Push(L, std::move(handle), METAMETHODS, "game value");
    if (holder) {
        lua_pushvalue(L, holder);
        lua_setiuservalue(L, -2, 1);
    }
    return pushed;
}

Handle* HandleAt(lua_State* L, int index) {
    return Userdata<Handle>::At(L, index);
}

Handle* GamePartAt(lua_State* L, int index) {
    // A relative index would point to another slot once PushGamePart has pushed its handle.
    index = lua_absindex(L, index);
    if (PushGamePart(L, index)) lua_replace(L, index);
    return HandleAt(L, index);
}

std::string Describe(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return "nil";
    // The type is compared because lua_isnumber also accepts a string such as "12", which would
    // then be described as a number.
    if (lua_type(L, index) == LUA_TNUMBER) {
        if (lua_isinteger(L, index)) return fmt::format("the number {}", lua_tointeger(L, index));
        return fmt::format("the number {}", lua_tonumber(L, index));
    }
    if (const Handle* handle = HandleAt(L, index)) return fmt::format("a {}", handle->type->name);
    if (const ModuleClass* type = ClassOfObjectAt(L, index)) return "a " + type->fullName;
    if (const auto type = TypeAt(L, index)) return "the type " + type->FullName();
    return fmt::format("a {}", luaL_typename(L, index));
}

}  // namespace lua
