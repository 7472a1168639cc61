#pragma once

#include "platform/backends/lua/stack.h"

namespace lua {

/// Fills the globals of a new state: those of Lua's own functions that reach neither files nor processes, native
/// libraries or the debugger, and the runtime's.
void OpenLibrary(lua_State* L);

}  // namespace lua
