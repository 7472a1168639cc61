/*
 * Resolves the full names that Lua code writes into types, attribute functions and nested
 * namespaces. The globals table becomes a namespace with an empty prefix; a missing key goes
 * through IndexNamespace to PushNamed, and what that finds is stored in the table, so the next
 * access is a plain one. A type is a userdata whose metamethods look up enumerators, static
 * members and nested types, and nested types lead back to PushNamed. DeclareNamespaces has to
 * store a namespace's name before a script first asks for it.
 */
#include "platform/backends/lua/names.h"

#include <algorithm>

#include "platform/backends/lua/from_lua.h"
#include "platform/backends/lua/interpreter.h"
#include "platform/backends/lua/members.h"
#include "platform/backends/lua/module_class.h"
#include "platform/backends/lua/operations.h"
#include "platform/backends/lua/to_lua.h"
#include "platform/reflection/registry.h"

namespace lua {
namespace {

using namespace reflection;

/// By the address of the descriptor, or by full name where there is none.
constinit const PrivateTable TYPES;

// PushNamed tests for this suffix together with the part before the last dot: 'A.B.Adaptor' gives
// the adaptor type if a factory is named 'A.B'.
constexpr std::string_view ADAPTOR_SUFFIX = ".Adaptor";

const NamedType& SubjectType(lua_State* L) {
    return *Userdata<NamedType>::At(L, 1);
}

bool PushNamed(lua_State* L, const std::string& fullName);

bool PushEnumerator(lua_State* L, const EnumType& type) {
    const auto found = std::ranges::find(type.enumerators, TextAt(L, 2), &Enumerator::name);
    if (found != type.enumerators.end()) lua_pushinteger(L, found->value);
    return found != type.enumerators.end();
}

/// A type nested in a base, which a derived class names as its own, as C++ does.
bool PushInheritedType(lua_State* L, const Class& type, std::string_view name) {
    for (const BaseClass& base : type.bases) {
        // A type nested directly in this base is tried before the base's own bases, so along one
        // line of inheritance the nearest declaration wins.
        if (PushNamed(L, fmt::format("{}.{}", base.type->name, name)) || PushInheritedType(L, *base.type, name)) {
            return true;
        }
    }
    return false;
}

int IndexType(lua_State* L) {
    const NamedType& subject = SubjectType(L);
    const Type* type = subject.described;
    // The order decides what a name means: an enumerator or static member hides a nested type, and
    // an inherited nested type comes last. A type without a descriptor has nested names alone to
    // offer.
    if (type && type->kind == Kind::Enum && PushEnumerator(L, type->As<EnumType>())) return 1;
    if (type && type->IsClassOrStruct() && PushMember(L, type->As<Class>(), Through::Class)) return 1;
    if (PushNamed(L, fmt::format("{}.{}", subject.FullName(), TextAt(L, 2)))) return 1;
    if (type && type->IsClassOrStruct() && PushInheritedType(L, type->As<Class>(), TextAt(L, 2))) return 1;
    Fail("{} has no member '{}'", subject.FullName(), luaL_tolstring(L, 2, nullptr));
}

int AssignInType(lua_State* L) {
    const NamedType& subject = SubjectType(L);
    const Type* type = subject.described;
    if (type && type->IsClassOrStruct() && AssignMember(L, type->As<Class>(), Through::Class)) return 0;
    Fail("{} has no static field or property '{}'", subject.FullName(), luaL_tolstring(L, 2, nullptr));
}

int CallType(lua_State* L) {
    // A copy, since the userdata leaves the stack below and may then be collected. With it gone
    // the stack holds just the constructor's arguments, starting at 1 as Construct expects.
    const NamedType subject = SubjectType(L);
    if (!subject.described) Fail("{} cannot be constructed", subject.FullName());
    lua_remove(L, 1);
    return Construct(L, *subject.described);
}

/// Its upvalue is how many enumerators it has given.
int NextEnumerator(lua_State* L) {
    const NamedType* subject = Userdata<NamedType>::At(L, 1);
    // WalkType accepts a type of any kind, so one that is not an enumeration is refused here, at
    // the first step of the loop.
    if (!subject || !subject->described || subject->described->kind != Kind::Enum) {
        Fail("only an enumeration can be walked");
    }
    const auto enumerators = subject->described->As<EnumType>().enumerators;
    const lua_Integer given = lua_tointeger(L, lua_upvalueindex(1));
    // Returning no value ends the loop. With two enumerators the upvalue goes 0, 1, 2: the calls
    // that see 0 and 1 give entries 0 and 1, and the one that sees 2 stops.
    if (given == std::ssize(enumerators)) return 0;
    lua_pushinteger(L, given + 1);
    lua_replace(L, lua_upvalueindex(1));
    lua_pushstring(L, enumerators[given].name);
    lua_pushinteger(L, enumerators[given].value);
    return 2;
}

int WalkType(lua_State* L) {
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, &Guarded<NextEnumerator>, 1);
    lua_pushvalue(L, 1);
    return 2;
}

int TypeToText(lua_State* L) {
    PushText(L, SubjectType(L).FullName());
    return 1;
}

constexpr luaL_Reg TYPE_METAMETHODS[] = {
    {"__index", Guarded<IndexType>}, {"__newindex", Guarded<AssignInType>}, {"__call", Guarded<CallType>},
    {"__pairs", Guarded<WalkType>},  {"__tostring", Guarded<TypeToText>},
};

void PushNamedType(lua_State* L, const NamedType& type) {
    // The key is the descriptor's address or, without one, the name as a string; as different Lua
    // types these cannot collide. While the entry lasts, a type gives the same userdata again, so
    // == and table keys work by identity.
    type.described ? lua_pushlightuserdata(L, const_cast<Type*>(type.described)) : PushText(L, type.FullName());
    lua_pushvalue(L, -1);
    if (!TYPES.Get(L)) {
        lua_pop(L, 1);
        Userdata<NamedType>::Push(L, type, TYPE_METAMETHODS, "type");
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        TYPES.Set(L);
    }
    lua_replace(L, -2);
}

/// Its upvalue is the attribute's name.
int ApplyAttribute(lua_State* L) {
    Declarations& declared = Interpreter::Of(L).declared;
    ScriptAttribute attribute = {std::string(TextAt(L, lua_upvalueindex(1))), {}};
    if (!declared.loading) Fail("{} belongs before a class or method, at the top level of a file", attribute.fullName);
    for (int index = 1; index <= lua_gettop(L); ++index) {
        const auto type = TypeAt(L, index);
        attribute.arguments.push_back(type ? Any(ScriptType{type->described, ClassAt(L, index)}) : AnyAt(L, index));
    }
    declared.pendingAttributes.push_back(std::move(attribute));
    return 0;
}

/// ". Did you mean …?" where a type of another namespace has this name.
std::string Suggestion(lua_State* L, std::string_view name) {
    for (const std::string& space : Interpreter::Of(L).declared.namespaces) {
        const std::string fullName = fmt::format("{}.{}", space, name);
        if (FindType(fullName) || FindClassNamed(L, fullName)) return fmt::format(". Did you mean {}?", fullName);
    }
    return {};
}

/// Its upvalue is the prefix of the namespace's names. What it finds stays in the table.
int IndexNamespace(lua_State* L) {
    const std::string fullName = fmt::format("{}{}", TextAt(L, lua_upvalueindex(1)), TextAt(L, 2));
    if (!PushNamed(L, fullName)) Fail("unknown name '{}'{}", fullName, Suggestion(L, TextAt(L, 2)));
    // lua_rawset bypasses __newindex, which would refuse a new name inside a function. The result
    // itself is left on top as the return value.
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, 1);
    return 1;
}

int AssignNewName(lua_State* L) {
    lua_Debug caller;
    // Level 1 is the code that made the assignment, and Lua reports 'main' for a file's top level.
    // Keys that already exist do not come here, so functions may still assign to declared globals.
    const bool atTopLevel =
        lua_getstack(L, 1, &caller) && lua_getinfo(L, "S", &caller) && caller.what == std::string_view("main");
    if (!atTopLevel) Fail("'{}' is not declared: is 'local' missing?", luaL_tolstring(L, 2, nullptr));
    lua_rawset(L, 1);
    return 0;
}

/// Turns the table on top of the stack into a namespace.
void MakeNamespace(lua_State* L, std::string_view prefix) {
    constexpr luaL_Reg METAMETHODS[] = {{"__newindex", Guarded<AssignNewName>}};
    PushSealedMetatable(L, METAMETHODS, "namespace");
    PushText(L, prefix);
    lua_pushcclosure(L, &Guarded<IndexNamespace>, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
}

const AdaptorFactory* FindAdaptorNamed(const Declarations& declared, std::string_view name) {
    const auto found = std::ranges::find(declared.adaptors, name, &AdaptorFactory::name);
    return found == declared.adaptors.end() ? nullptr : *found;
}

/// A class of the module wins over a type of the game.
bool PushNamed(lua_State* L, const std::string& fullName) {
    const Declarations& declared = Interpreter::Of(L).declared;
    // Without a dot rfind gives npos and outer is the whole name; the suffix test then fails, as
    // the suffix has a dot.
    const std::string_view outer = std::string_view(fullName).substr(0, fullName.rfind('.'));
    if (const ModuleClass* moduleClass = FindClassNamed(L, fullName)) {
        moduleClass->Push(L);
    } else if (declared.attributeNames.contains(fullName)) {
        PushText(L, fullName);
        lua_pushcclosure(L, &Guarded<ApplyAttribute>, 1);
    } else if (const Type* type = FindType(fullName)) {
        PushType(L, *type);
    } else if (const AdaptorFactory* factory = FindAdaptorNamed(declared, outer);
               factory && fullName.ends_with(ADAPTOR_SUFFIX)) {
        PushType(L, TypeId(*factory->adaptorType));
    } else if (declared.namespaces.contains(fullName) || FindAdaptorNamed(declared, fullName)) {
        // Namespaces come last, so a type that also encloses other types stays a type, and
        // IndexType reaches those.
        lua_newtable(L);
        MakeNamespace(L, fullName + ".");
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::optional<NamedType> TypeAt(lua_State* L, int index) {
    if (const NamedType* type = Userdata<NamedType>::At(L, index)) return *type;
    if (const ModuleClass* moduleClass = ClassAt(L, index)) return NamedType{moduleClass->id};
    return std::nullopt;
}

void PushType(lua_State* L, TypeId type) {
    if (type.Native()) return PushNamedType(L, {type, FindType(type)});
    const ModuleClass* moduleClass = FindClassNamed(L, type.FullName());
    moduleClass ? moduleClass->Push(L) : lua_pushnil(L);
}

void PushType(lua_State* L, const Type& type) {
    PushNamedType(L, {type.native ? TypeId(*type.native) : TypeId(), &type});
}

void DeclareNamespaces(lua_State* L, std::string_view fullName) {
    // Cuts off type arguments and the like, whose dots separate nothing here: 'A.B.List<C.D>'
    // becomes 'A.B.List' and declares 'A' and 'A.B', not the last part.
    fullName = fullName.substr(0, fullName.find_first_of("<(/ "));
    for (std::size_t dot = fullName.find('.'); dot != std::string_view::npos; dot = fullName.find('.', dot + 1)) {
        Interpreter::Of(L).declared.namespaces.emplace(fullName.substr(0, dot));
    }
}

void OpenNames(lua_State* L) {
    for (const Type* type : AllTypes()) {
        if (type->IsClassOrStruct() || type->kind == Kind::Enum) DeclareNamespaces(L, type->name);
    }
    // Globals that already exist are found without __index, so they go on working unchanged.
    lua_pushglobaltable(L);
    MakeNamespace(L, "");
    lua_pop(L, 1);
}

}  // namespace lua
