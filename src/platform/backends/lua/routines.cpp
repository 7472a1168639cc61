/*
 * Runs module functions as coroutines that the game steps from one wait to the next. `RoutineOf`
 * moves a function and its arguments to a new Lua thread and returns a routine whose step calls
 * `Resume`. That runs the thread until it yields and lets `WaitAt` turn the yielded value into a
 * `Wait`. The module's `wait` uses the same `WaitAt` before it yields, so `Resume` then finds a
 * finished `Wait`.
 */
#include "platform/backends/lua/routines.h"

#include "platform/backends/lua/from_lua.h"
#include "platform/backends/lua/interpreter.h"
#include "platform/backends/lua/to_lua.h"
#include "platform/frame/routine.h"
#include "platform/reflection/registry.h"

namespace lua {
namespace {

template <class T>
const Type& Described() {
    const Type* type = reflection::FindType(TypeId::Of<T>());
    if (!type) Fail("{} is not described", TypeId::Of<T>().FullName());
    return *type;
}

template <class T>
T ValueAt(lua_State* L, int index) {
    Reader reader(L);
    return *static_cast<const T*>(reader.Read(index, Described<T>()));
}

Wait WaitAt(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return Wait::NextFrame();
    // Tests the actual type, so the text "2" is not taken for two seconds, though Lua could
    // convert it.
    if (lua_type(L, index) == LUA_TNUMBER) return Wait::Seconds(ValueAt<float>(L, index));
    if (lua_isfunction(L, index)) return Wait::Until(ValueAt<Delegate<bool()>>(L, index));
    const Handle* handle = HandleAt(L, index);
    if (handle && handle->type == &Described<Routine>()) return Wait::For(ValueAt<Routine>(L, index));
    if (handle && handle->type == &Described<Wait>()) return ValueAt<Wait>(L, index);
    Fail("wait takes seconds, a condition, a routine or a Wait, not {}", Describe(L, index));
}

/// Runs the coroutine on top of the stack up to its next wait.
std::optional<Wait> Resume(lua_State* L) {
    lua_State* coroutine = lua_tothread(L, -1);
    // A fresh coroutine has status LUA_OK and holds the function below its arguments: with two
    // arguments the top is 3 and the count 2. After a yield nothing is passed in. A finished one
    // has an empty stack, which gives -1 and ends the routine again.
    const int arguments = lua_status(coroutine) == LUA_OK ? lua_gettop(coroutine) - 1 : 0;
    if (arguments < 0) return std::nullopt;
    int yielded = 0;
    const int status = lua_resume(coroutine, L, arguments, &yielded);
    if (status == LUA_OK) {
        lua_settop(coroutine, 0);
        return std::nullopt;
    }
    if (status != LUA_YIELD) {
        lua_xmove(coroutine, L, 1);
        // Lua does not unwind the stack of a failed coroutine, so the traceback can still show
        // where it stopped.
        luaL_traceback(L, coroutine, luaL_tolstring(L, -1, nullptr), 0);
        lua_error(L);
    }
    if (yielded == 0) return Wait::NextFrame();
    // Keeps only the first yielded value: `coroutine.yield(2, "x")` waits two seconds.
    lua_pop(coroutine, yielded - 1);
    lua_xmove(coroutine, L, 1);
    return WaitAt(L, lua_gettop(L));
}

int NewRoutine(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    PushOwned(L, Described<Routine>(), std::make_shared<Routine>(RoutineOf(L, 1, lua_gettop(L) - 1)));
    return 1;
}

/// Converts its argument before it yields, so that a wrong one is reported with the module's line.
int Await(lua_State* L) {
    if (!lua_isyieldable(L)) Fail("wait can only be used in a routine, and not inside a call from the game");
    PushOwned(L, Described<Wait>(), std::make_shared<Wait>(WaitAt(L, 1)));
    return lua_yield(L, 1);
}

}  // namespace

Routine RoutineOf(lua_State* L, int index, int argumentCount) {
    if (!Interpreter::Of(L).declared.routinesAllowed) Fail("the routine adaptor is not registered");
    lua_State* thread = lua_newthread(L);
    if (!lua_checkstack(thread, argumentCount + 1)) Fail("stack overflow");
    // Copies the function first, then its arguments, and leaves the caller's values in place.
    // `index` must be absolute, since the new thread already lies above them.
    for (int at = 0; at <= argumentCount; ++at) {
        lua_pushvalue(L, index + at);
        lua_xmove(L, thread, 1);
    }
    const auto coroutine = std::make_shared<Anchor>(L, -1);
    lua_pop(L, 1);
    return Routine::FromSteps([coroutine] {
        std::optional<Wait> wait;
        coroutine->Owner().Enter([&](lua_State* state) {
            coroutine->Push(state);
            wait = Resume(state);
        });
        return wait;
    });
}

void OpenRoutines(lua_State* L) {
    lua_register(L, "routine", &Guarded<NewRoutine>);
    lua_register(L, "wait", &Guarded<Await>);
}

}  // namespace lua
