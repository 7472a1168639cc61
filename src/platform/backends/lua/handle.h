#pragma once

#include <functional>
#include <string>

#include "platform/backends/lua/stack.h"
#include "platform/core/bytes.h"
#include "platform/reflection/class.h"

namespace lua {

using reflection::Box;
using reflection::Class;
using reflection::Kind;
using reflection::Type;

/// Finds a value again from the address of the one that holds it; null when it is gone.
using Locator = std::function<void*(void* holder)>;

/// Where a value of the game lies, and so how long the module may use it. It is one of:
/// - owned: `owner` keeps it alive;
/// - borrowed: good until `expired` is set;
/// - a part of the value behind another handle, `holder`, in which `locate` finds it at every use;
/// - static: `locate` finds it from nothing, or it stays where it is for good.
struct Place {
    Ref<void> owner = {};
    Ref<const bool> expired = {};
    int holder = 0;  ///< An absolute index of the stack.
    Locator locate = {};
    bool readOnly = false;
    bool inList = false;  ///< Elements move, so a struct is not reached in place but copied.

    /// The place of something that `step` finds inside the value at this one, whose address is `value`.
    Place Inside(void* value, Locator step) const;
};

/// The module's hold on a value of the game. It never dangles: every use finds the value again, or fails.
struct Handle {
    const Type* type = nullptr;
    void* address = nullptr;   ///< Unless there is a locator.
    Object* object = nullptr;  ///< For an `Object`, which the handle then owns.
    Place place = {};
    const Handle* holder = nullptr;  ///< Kept alive as this one's user value.
    bool isSnapshot = false;         ///< A copy that is read-only, since a write would not reach the original.

    /// Null when the value is gone.
    void* Find() const;
    /// Fails when the value is gone.
    void* Get() const;
    /// Fails also when the value is read-only. Expires the handles that the change could leave dangling.
    void* GetForWriting(lua_State* L) const;
};

Handle& PushHandle(lua_State* L, const Type& type, void* address, Place place);

/// Null for any other value.
Handle* HandleAt(lua_State* L, int index);

/// As `HandleAt`, but it replaces a module object that derives from a game class by the handle of that part.
Handle* GamePartAt(lua_State* L, int index);

/// What a value is, for a message: "nil", "a number", "a Vector3".
std::string Describe(lua_State* L, int index);

}  // namespace lua
