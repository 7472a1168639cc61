#pragma once

#include "platform/backends/lua/stack.h"

struct Routine;

namespace lua {

/// A routine that runs the function at `index` as a coroutine, with the values above it as its arguments.
Routine RoutineOf(lua_State* L, int index, int argumentCount);

/// Adds `routine` and `wait`.
void OpenRoutines(lua_State* L);

}  // namespace lua
