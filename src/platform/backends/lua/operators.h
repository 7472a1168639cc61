#pragma once

#include "platform/backends/lua/stack.h"

// The metamethods that give a handle its type's operators.

namespace lua {

int Add(lua_State* L);
int Subtract(lua_State* L);
int Multiply(lua_State* L);
int Divide(lua_State* L);
int Negate(lua_State* L);
int IsEqual(lua_State* L);
int IsLess(lua_State* L);
int IsLessOrEqual(lua_State* L);
int Concatenate(lua_State* L);
/// What the type's `ToString` gives; else a number's digits, a struct's fields or the type's name.
int HandleToText(lua_State* L);

}  // namespace lua
