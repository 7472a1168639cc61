/*
 * Builds the classes that Lua code declares with `class` and creates their instances. A class is
 * an empty table in front of a separate members table; the metatables of the class and of its
 * instances carry a pointer to the `ModuleClass`, which is how later calls find it again. While
 * files load, assignments to the class table pass through `Assign` and are recorded as methods or
 * fields; afterwards they just change the members. Creating an instance makes a blank table first
 * and then runs the constructor on it. If the class has a base class of the game, lookups try the
 * module's members before the game's.
 */
#include "platform/backends/lua/module_class.h"

#include <algorithm>

#include "platform/backends/lua/containers.h"
#include "platform/backends/lua/members.h"
#include "platform/backends/lua/module_function.h"
#include "platform/backends/lua/module_object.h"
#include "platform/backends/lua/names.h"
#include "platform/backends/lua/to_lua.h"

namespace lua {
namespace {

using reflection::AdaptorFactory;

constexpr const char* CONSTRUCTOR = "ctor";

/// Keys under which the metatables of a class and of its instances hold the `ModuleClass`.
char classKey, instanceKey;

/// What `field(Type, value)` gives. The value is its user value.
struct FieldDeclaration {
    NamedType type;
};

// Raw access by the key's address, so no metamethod runs. A table of another kind has nil under
// the key, for which `lua_touserdata` gives null.
ModuleClass* ClassInMetatable(lua_State* L, int index, const char& key) {
    if (!lua_istable(L, index) || !lua_getmetatable(L, index)) return nullptr;
    lua_rawgetp(L, -1, &key);
    auto* found = static_cast<ModuleClass*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return found;
}

/// Whether a module class derives from it, rather than implementing it.
bool IsBaseClass(const Type& type) {
    return !type.IsClassOrStruct() || type.As<Class>().isObject;
}

int NewInstance(lua_State* L) {
    const ModuleClass& type = *ClassAt(L, 1);
    type.PushBlankInstance(L);
    lua_replace(L, 1);
    type.RunConstructor(L, 1);
    return 1;
}

int ClassToText(lua_State* L) {
    PushText(L, ClassAt(L, 1)->fullName);
    return 1;
}

/// For an instance with a base class of the game: the module's members, then the game's. A miss is nil.
int IndexDerived(lua_State* L) {
    // The lookup follows the members' own metatable, so inherited module methods also hide game
    // members of the same name.
    ClassOfObjectAt(L, 1)->PushMembers(L);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, -2) != LUA_TNIL) return 1;
    lua_settop(L, 2);
    const Handle& part = *GamePartAt(L, 1);
    return part.type->IsClassOrStruct() ? PushMember(L, part.type->As<Class>(), Through::Instance)
                                        : PushElement(L, part);
}

/// A name that is no field or property of the game's class becomes a field of the instance.
int AssignInDerived(lua_State* L) {
    PushGamePart(L, 1);
    const Type& type = *HandleAt(L, -1)->type;
    lua_pop(L, 1);
    // For a game type that is no class or struct, integer keys are its elements: `list[1] = x`
    // goes to the game, while `list.note = x` stays in the table.
    const bool isTheGames = type.IsClassOrStruct() ? IsAssignable(type.As<Class>(), TextAt(L, 2)) : lua_isinteger(L, 2);
    if (isTheGames) {
        GamePartAt(L, 1);
        return AssignInHandle(L);
    }
    lua_rawset(L, 1);
    return 0;
}

int DeclareClass(lua_State* L) {
    ModuleClass::Declare(L)->Push(L);
    return 1;
}

int DeclareField(lua_State* L) {
    const auto type = TypeAt(L, 1);
    if (!type) Fail("field takes a type, not {}", Describe(L, 1));
    lua_settop(L, 2);
    Userdata<FieldDeclaration>::Push(L, {*type}, {}, "field");
    lua_pushvalue(L, 2);
    lua_setiuservalue(L, -2, 1);
    return 1;
}

}  // namespace

Ref<ModuleClass> ModuleClass::Declare(lua_State* L) {
    Declarations& declared = Interpreter::Of(L).declared;
    const auto type = std::make_shared<ModuleClass>();
    type->fullName = TextAt(L, 1);
    if (type->fullName.empty()) Fail("class takes a full name, not {}", Describe(L, 1));
    if (!declared.loading) Fail("{} must be declared at the top level of a file", type->fullName);
    if (FindClassNamed(L, type->fullName)) Fail("{} is declared twice", type->fullName);

    type->id = TypeId::OfModuleClass(type->fullName);
    for (int index = 2; index <= lua_gettop(L); ++index) {
        type->AddSupertype(L, index);
    }
    type->attributes = std::exchange(declared.pendingAttributes, {});
    type->MakeTables(L);
    DeclareNamespaces(L, type->fullName);
    // The metatables hold bare pointers to the class, so this list must keep its share for as long
    // as Lua code can reach them.
    return declared.classes.emplace_back(type);
}

void ModuleClass::AddSupertype(lua_State* L, int index) {
    if (const ModuleClass* moduleBase = ClassAt(L, index)) {
        if (index != 2) Fail("{} can have one base class, which comes first", fullName);
        base = moduleBase;
        // Starting from the base's list keeps its game base class in front: if `A` derives from
        // the game's `G`, then `class("B", A, I)` has the adaptors of `G` and `I`, in that order.
        adaptors = moduleBase->adaptors;
        hasGameBase = moduleBase->hasGameBase;
        return;
    }
    const auto type = TypeAt(L, index);
    if (!type) Fail("{} cannot derive from {}", fullName, Describe(L, index));
    const auto& factories = Interpreter::Of(L).declared.adaptors;
    const auto factory = std::ranges::find(factories, type->described, &AdaptorFactory::adapted);
    if (factory == factories.end()) Fail("{} cannot derive from {}, which has no adaptor", fullName, type->FullName());
    if (IsBaseClass(*type->described)) {
        // The class must come first because `PushGamePart` takes `adaptors.front()` as the game's
        // base.
        if (index != 2) Fail("{} can have one base class, which comes first", fullName);
        hasGameBase = true;
    }
    adaptors.push_back(*factory);
}

void ModuleClass::MakeTables(lua_State* L) {
    static constexpr luaL_Reg OF_CLASS[] = {
        {"__newindex", Guarded<Assign>}, {"__call", Guarded<NewInstance>}, {"__tostring", Guarded<ClassToText>}};
    static constexpr luaL_Reg OF_DERIVED[] = {{"__index", Guarded<IndexDerived>},
                                              {"__newindex", Guarded<AssignInDerived>},
                                              {"__len", Guarded<CountElements>}};
    const auto pushMetatable = [&](std::span<const luaL_Reg> metamethods, const char& key) {
        PushSealedMetatable(L, {}, fullName.c_str());
        PushMembers(L);
        lua_setfield(L, -2, "__index");
        // Comes after `__index` is set to the members, so that `IndexDerived` replaces it for
        // classes with a game base.
        SetFunctions(L, metamethods);
        lua_pushlightuserdata(L, this);
        lua_rawsetp(L, -2, &key);
    };

    // The members must be anchored first: both metatables fetch them through `PushMembers`.
    lua_newtable(L);
    m_members.emplace(L, -1);
    if (base) {
        lua_newtable(L);
        static_cast<const ModuleClass*>(base)->PushMembers(L);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
    }
    // This table must stay empty. A key stored in it would bypass `__newindex` on its next
    // assignment.
    lua_newtable(L);
    pushMetatable(OF_CLASS, classKey);
    lua_setmetatable(L, -2);
    m_table.emplace(L, -1);
    pushMetatable(hasGameBase ? std::span<const luaL_Reg>(OF_DERIVED) : std::span<const luaL_Reg>(), instanceKey);
    m_instanceMetatable.emplace(L, -1);
    lua_pop(L, 3);
}

int ModuleClass::Assign(lua_State* L) {
    ModuleClass& type = *ClassInMetatable(L, 1, classKey);
    if (Interpreter::Of(L).declared.loading && lua_type(L, 2) == LUA_TSTRING) type.DeclareMember(L);
    type.PushMembers(L);
    lua_replace(L, 1);
    lua_rawset(L, 1);
    return 0;
}

/// For the name and value at 2 and 3. It leaves the value that the member starts with.
void ModuleClass::DeclareMember(lua_State* L) {
    const std::string name(TextAt(L, 2));
    std::vector<ScriptAttribute>& pending = Interpreter::Of(L).declared.pendingAttributes;
    if (std::ranges::any_of(methods, [&](const auto& method) { return method->name == name; })) {
        Fail("{}.{} is declared twice", fullName, name);
    }
    // A known field keeps its first recorded type; `Assign` still stores the new value.
    if (FindField(name)) return;
    if (lua_isfunction(L, 3)) {
        methods.push_back(std::make_shared<ModuleMethod>(L, 3, fullName, name));
        methods.back()->attributes = std::exchange(pending, {});
    } else if (const FieldDeclaration* declaration = Userdata<FieldDeclaration>::At(L, 3)) {
        fields.push_back({name, declaration->type.FullName()});
        lua_getiuservalue(L, 3, 1);
        // `Assign` stores what is at 3, which must be the starting value and not the declaration.
        lua_replace(L, 3);
    } else {
        fields.push_back({name, luaL_typename(L, 3)});
    }
}

void ModuleClass::PushBlankInstance(lua_State* L) const {
    lua_newtable(L);
    m_instanceMetatable->Push(L);
    lua_setmetatable(L, -2);
}

void ModuleClass::RunConstructor(lua_State* L, int index) const {
    PushMembers(L);
    // An inherited constructor is found too, but one that hides another does not run it from here.
    const bool hasConstructor = lua_getfield(L, -1, CONSTRUCTOR) != LUA_TNIL;
    lua_replace(L, -2);
    if (hasConstructor) {
        lua_pushvalue(L, index);
        // With the instance at 1 and arguments a and b, the stack goes from (instance, a, b, ctor,
        // instance) to (instance, ctor, instance, a, b), and the call gets 5 - 1 - 1 = 3
        // arguments.
        lua_rotate(L, index + 1, 2);
        lua_call(L, lua_gettop(L) - index - 1, 0);
    } else if (lua_gettop(L) > index + 1) {
        // The nil from the lookup fills `index + 1`, so a higher top means that arguments were
        // given.
        Fail("{} has no {} to take arguments", fullName, CONSTRUCTOR);
    }
    lua_settop(L, index);
}

Ref<reflection::ModuleObject> ModuleClass::Instantiate() const {
    if (const Ref<ScriptMethod> constructor = FindMethod(CONSTRUCTOR); constructor && !constructor->Takes(0)) {
        return nullptr;
    }
    Ref<reflection::ModuleObject> instance;
    m_table->Owner().Enter([&](lua_State* L) {
        PushBlankInstance(L);
        RunConstructor(L, 1);
        // Marks the table as held by the game, so that it outlives this stack.
        instance = ModuleObjectAt(L, 1);
    });
    return instance;
}

void ModuleClass::SetStaticField(const std::string& name, const Any& value) const {
    m_table->Owner().Enter([&](lua_State* L) {
        // Written to the members themselves, past `Assign`, so a value set while files load
        // declares nothing. A base class's field of that name is hidden, not changed.
        PushMembers(L);
        PushAny(L, value);
        lua_setfield(L, -2, name.c_str());
    });
}

bool ModuleClass::Implements(const Type& type) const {
    // Base types of an adapted class count as well: an adaptor for a class derived from `Control`
    // also answers for `Control`. Types that are no class or struct must be the very same object.
    return std::ranges::any_of(adaptors, [&type](const AdaptorFactory* factory) {
        const Type& adapted = *factory->adapted;
        return &adapted == &type ||
               (adapted.IsClassOrStruct() && type.IsClassOrStruct() && adapted.As<Class>().Is(type.As<Class>()));
    });
}

bool ModuleClass::DerivesFrom(const ScriptClass& other) const {
    return this == &other || (base && static_cast<const ModuleClass*>(base)->DerivesFrom(other));
}

const ModuleClass* ClassAt(lua_State* L, int index) {
    return ClassInMetatable(L, index, classKey);
}

const ModuleClass* ClassOfObjectAt(lua_State* L, int index) {
    return ClassInMetatable(L, index, instanceKey);
}

const ModuleClass* FindClassNamed(lua_State* L, std::string_view fullName) {
    const auto& classes = Interpreter::Of(L).declared.classes;
    const auto found =
        std::ranges::find_if(classes, [fullName](const auto& type) { return type->fullName == fullName; });
    return found == classes.end() ? nullptr : found->get();
}

void OpenClasses(lua_State* L) {
    lua_register(L, "class", &Guarded<DeclareClass>);
    lua_register(L, "field", &Guarded<DeclareField>);
}

}  // namespace lua
