#pragma once

#include <optional>
#include <string>

#include "platform/backends/lua/handle.h"

// The full names by which the module reaches types and attributes: `OrvixLogic.UIManager`, `jov.Platform`.

namespace lua {

/// A type as a value of the module. A type of the game may have only an id, or only a descriptor.
struct NamedType {
    TypeId id;
    const Type* described = nullptr;

    std::string FullName() const { return described ? described->name : id.FullName(); }
};

/// Nothing unless the value is a type of the game or a class of the module.
std::optional<NamedType> TypeAt(lua_State* L, int index);

/// Each type is one value. None is nil.
void PushType(lua_State* L, TypeId type);
void PushType(lua_State* L, const Type& type);

/// Makes the namespaces of a full name known.
void DeclareNamespaces(lua_State* L, std::string_view fullName);

/// Lets globals name types. Any other unknown global is an error, and so is a new one inside a function.
void OpenNames(lua_State* L);

}  // namespace lua
