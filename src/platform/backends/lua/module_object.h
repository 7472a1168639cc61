#pragma once

#include "platform/backends/lua/handle.h"
#include "platform/reflection/adaptor.h"

// The module's tables as objects of the game. A table that crosses gets one `ModuleObject` and, if its class has game
// types, one adaptor, and keeps them for life. They keep the table alive in turn, but only while the game holds one of
// them: each collection asks anew, so the two never keep each other.

namespace lua {

Ref<reflection::ModuleObject> ModuleObjectAt(lua_State* L, int index);

/// What stands for the table in the game: its adaptor if it has one.
Ref<Object> ShareModuleObject(lua_State* L, int index);

/// The table as one of its class's game types, as an `Object` or as a `ModuleObject`; null when it is no `type`.
Ref<void> ModuleObjectAs(lua_State* L, int index, const Type& type);

/// Pushes the table or function that the object stands for. False, and nothing is pushed, when it stands for none.
bool PushIfOfModule(lua_State* L, const Object& object);
bool PushModuleObject(lua_State* L, const reflection::ModuleObject& object);

/// Pushes the handle of a module object's base class of the game. False, and nothing is pushed, when it has none.
bool PushGamePart(lua_State* L, int index);

/// Adds `attach`, and starts to watch which objects the game holds.
void OpenModuleObjects(lua_State* L);

}  // namespace lua
