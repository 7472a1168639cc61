#pragma once

#include "platform/backends/lua/handle.h"

namespace lua {

/// The object that a value is or is a part of; null for any other value.
Object* ObjectIn(const Type& type, void* value);

/// The same box, which now also keeps alive the objects that plain pointers inside the value point at. The game hands
/// such values out for immediate use, but the module may keep them.
Box WithPins(lua_State* L, const Type& type, Box value);

}  // namespace lua
