#pragma once

#include "platform/backends/lua/handle.h"

// Lists, maps, sets and signals, as the module sees them. Lists count from 1.

namespace lua {

/// For the handle and key on the stack: pushes the element, or the method of that name. False for neither.
bool PushElement(lua_State* L, const Handle& handle);
/// For the handle, key and value on the stack. False when the key is none of a list's or map's.
bool AssignElement(lua_State* L, const Handle& handle);

int CountElements(lua_State* L);
/// A map's walk takes the keys first, so the map may change meanwhile.
int WalkElements(lua_State* L);

/// Replaces the content of the table at `index` by copies of a list's, map's or set's.
void RefillTable(lua_State* L, int index, const Type& type, void* container);

}  // namespace lua
