#pragma once

#include "platform/backends/lua/handle.h"
#include "platform/core/any.h"

// Values of the game on their way into the module. Each function pushes one value.

namespace lua {

/// Numbers, texts and enumerations become Lua's own, and what is empty becomes nil. An `Object` has one handle, which
/// owns it wherever it lay. The rest gets a handle to `place`.
void PushValue(lua_State* L, const Type& type, void* value, const Place& place);

/// A value that the module may keep and change.
void PushOwned(lua_State* L, const Type& type, Box value);
void PushCopy(lua_State* L, const Type& type, const void* value);

void PushAny(lua_State* L, const Any& value);

/// False, and nothing is pushed, unless the value is a number, a truth value, an enumeration or a text.
bool PushIfPlain(lua_State* L, const Type& type, const void* value);

/// A struct with arithmetic, such as `Value` or a vector. Like a number, it is copied whenever it is read.
bool IsNumberLike(const Type& type);

/// What a call from the game lends to the module. The handles expire with it.
class Loan {
public:
    Loan() = default;
    Loan(const Loan&) = delete;
    Loan& operator=(const Loan&) = delete;
    ~Loan();

    /// Values are copies; the rest is the caller's own.
    void PushArgument(lua_State* L, const reflection::Parameter& parameter, void* argument);

private:
    Ref<bool> m_ended;
};

}  // namespace lua
