#pragma once

#include <span>

#include "platform/backends/lua/handle.h"

// Calls from the module into the game. The arguments are the whole stack, and the result counts the values pushed:
// the operation's own, then those of its out parameters.

namespace lua {

using Overloads = std::span<const reflection::Operation* const>;

/// Pushes a function that calls whichever overload suits its arguments best. Where it is called on an instance, a
/// static overload ignores that, unless it is a struct's and takes one of them first.
void PushOperations(lua_State* L, Overloads overloads, bool onInstance);

int CallOperations(lua_State* L, Overloads overloads, bool onInstance);

/// Whether the arguments suit any of the overloads.
bool AnySuits(lua_State* L, Overloads overloads);

int Construct(lua_State* L, const Type& type);

/// The first argument is the delegate's handle.
int CallDelegate(lua_State* L);
/// The first argument is the signal's handle.
int RaiseSignal(lua_State* L);

}  // namespace lua
