#pragma once

#include "platform/backends/lua/handle.h"

// The fields and operations of the game's classes, by name. The stack holds the handle or the type, the name and, for
// an assignment, the value.

namespace lua {

/// Whether a member is reached through an instance, or through its class.
enum class Through { Instance, Class };

/// Pushes a field's value, or a function for the operations. False when the class has no such member. `Name` also
/// finds the generic operation `NameOfType`.
bool PushMember(lua_State* L, const Class& type, Through through);

/// Assigns a field, or calls a property's setter. False when the class has neither.
bool AssignMember(lua_State* L, const Class& type, Through through);

/// Whether the class has a field of this name, or a property with a setter.
bool IsAssignable(const Class& type, std::string_view name);

int IndexHandle(lua_State* L);
int AssignInHandle(lua_State* L);

}  // namespace lua
