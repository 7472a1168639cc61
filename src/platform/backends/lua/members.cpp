/*
 * Resolves names that the module reads or assigns on a handle or a class. A read looks the name up
 * once per class and caches the outcome: a field, a function or a miss. Fields are then read
 * through the reflected address, while functions are handed out as they are. An assignment uses
 * the same cache to find a field, and otherwise calls a setter. Handles of other types go to the
 * element functions instead.
 */
#include "platform/backends/lua/members.h"

#include "platform/backends/lua/containers.h"
#include "platform/backends/lua/from_lua.h"
#include "platform/backends/lua/interpreter.h"
#include "platform/backends/lua/operations.h"
#include "platform/backends/lua/to_lua.h"

namespace lua {
namespace {

using reflection::Field;
using reflection::Operation;

// These are the slots in which Lua passes the arguments of __index and __newindex. The helpers
// read them by absolute index, so they must stay in place while other values are pushed.
constexpr int SUBJECT = 1, NAME = 2, VALUE = 3;

/// For each class, what its names have led to: a function, a `Class::FoundField`, or false.
constinit const PrivateTable INSTANCE_MEMBERS, CLASS_MEMBERS;

std::vector<const Operation*> CallableOperations(const Class& type, const std::string& name) {
    std::vector<const Operation*> found = type.FindOperations(name);
    // A call to Find also considers overloads named FindOfType, so both compete under the shorter
    // name.
    for (const Operation* generic : type.FindOperations(name + "OfType")) {
        found.push_back(generic);
    }
    std::erase_if(found, [](const Operation* operation) {
        return !operation->thunk || operation->role == Operation::Role::Constructor;
    });
    return found;
}

std::vector<const Operation*> SettersOf(const Class& type, std::string_view property) {
    // Without this, an empty name would lead to a method called just Set.
    if (property.empty()) return {};
    return CallableOperations(type, fmt::format("Set{}", property));
}

void PushLookUp(lua_State* L, const Class& type, Through through) {
    const std::string name(TextAt(L, NAME));
    // A field is tried first and so hides methods of the same name. Its record goes into a
    // userdata without a metatable, so no destructor will run for it.
    if (const Class::FoundField found = type.FindField(name); found.field) {
        ::new (lua_newuserdatauv(L, sizeof found, 0)) Class::FoundField(found);
    } else if (const auto overloads = CallableOperations(type, name); !overloads.empty()) {
        PushOperations(L, overloads, through == Through::Instance);
    } else {
        // A table cannot hold nil, so a miss is stored as false and is not looked up again.
        lua_pushboolean(L, false);
    }
}

/// Pushes what the name leads to, and gives its Lua type.
int PushCachedLookUp(lua_State* L, const Class& type, Through through) {
    if (lua_type(L, NAME) != LUA_TSTRING) {
        lua_pushboolean(L, false);
        return LUA_TBOOLEAN;
    }
    (through == Through::Instance ? INSTANCE_MEMBERS : CLASS_MEMBERS).Push(L);
    // The key is the address of the class description, which must therefore stay put and keep its
    // members while the state lives: a name that was once missed stays missed.
    if (lua_rawgetp(L, -1, &type) == LUA_TNIL) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, -3, &type);
    }
    lua_pushvalue(L, NAME);
    if (lua_rawget(L, -2) == LUA_TNIL) {
        lua_pop(L, 1);
        PushLookUp(L, type, through);
        lua_pushvalue(L, NAME);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    // The stack holds the cache, the class's table and the result. The result moves into the
    // cache's slot and the table is popped, which leaves just one new value.
    lua_replace(L, -3);
    lua_pop(L, 1);
    return lua_type(L, -1);
}

Class::FoundField PopField(lua_State* L) {
    const Class::FoundField found = *static_cast<const Class::FoundField*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return found;
}

const Handle& InstanceFor(lua_State* L, const Class::FoundField& found, Through through) {
    if (through == Through::Class) Fail("{}.{} is not static", found.owner->name, found.field->name);
    return *HandleAt(L, SUBJECT);
}

void PushField(lua_State* L, const Class& type, const Class::FoundField& found, Through through) {
    const Field& field = *found.field;
    if (field.IsStatic()) return PushValue(L, *field.type, field.Address(nullptr), {.readOnly = field.readOnly});

    const Handle& instance = InstanceFor(L, found, through);
    auto* const whole = static_cast<std::byte*>(instance.Get());
    auto* const value = static_cast<std::byte*>(field.Address(type.Upcast(whole, *found.owner)));
    if (PushIfPlain(L, *field.type, value)) return;
    // The offset covers both the step to the base class and the field within it: a base 16 bytes
    // in and a field 8 bytes into that give 24. It is added to the holder's address at each use,
    // so the handle follows a value that moves.
    Locator locate = [offset = value - whole](void* holder) { return static_cast<std::byte*>(holder) + offset; };
    PushValue(L, *field.type, value,
              {.holder = SUBJECT, .locate = std::move(locate), .readOnly = field.readOnly || instance.place.readOnly});
}

void AssignField(lua_State* L, const Class& type, const Class::FoundField& found, Through through) {
    const Field& field = *found.field;
    if (field.readOnly || !field.type->value.assign) Fail("{}.{} is read-only", found.owner->name, field.name);
    Reader reader(L);
    const void* value = nullptr;
    try {
        // The value is converted before the instance is looked up, so a failed conversion changes
        // nothing and expires no handles. It may be a temporary of `reader`, which has to live
        // until the assignment.
        value = reader.ReadToStore(VALUE, *field.type);
    } catch (const ScriptError& error) {
        Fail("{}.{}: {}", found.owner->name, field.name, error.what());
    }
    void* instance = nullptr;
    if (field.IsStatic()) {
        // A static field has no handle whose GetForWriting would tell of the change.
        Interpreter::Of(L).NoteChange();
    } else {
        instance = type.Upcast(InstanceFor(L, found, through).GetForWriting(L), *found.owner);
    }
    const Unlocked unlocked;  // The old value's destructor may be the game's.
    field.type->value.assign(field.Address(instance), value);
}

}  // namespace

bool PushMember(lua_State* L, const Class& type, Through through) {
    switch (PushCachedLookUp(L, type, through)) {
        case LUA_TFUNCTION: return true;
        case LUA_TUSERDATA: PushField(L, type, PopField(L), through); return true;
        default: lua_pop(L, 1); return false;
    }
}

bool AssignMember(lua_State* L, const Class& type, Through through) {
    const int found = PushCachedLookUp(L, type, through);
    // A field wins over a setter even when it is read-only, in which case AssignField fails.
    if (found == LUA_TUSERDATA) {
        AssignField(L, type, PopField(L), through);
        return true;
    }
    lua_pop(L, 1);
    const std::vector<const Operation*> setters = SettersOf(type, TextAt(L, NAME));
    if (setters.empty()) return false;
    // For `unit.Health = 5` the stack goes from unit, "Health", 5 to unit, 5, the arguments of
    // SetHealth. Through a class the subject goes too, and the name must go first, since removing
    // slot 1 would shift it.
    lua_remove(L, NAME);
    if (through == Through::Class) lua_remove(L, SUBJECT);
    CallOperations(L, setters, through == Through::Instance);
    return true;
}

bool IsAssignable(const Class& type, std::string_view name) {
    // A read-only field counts too, so this tells that the name is known, not that a write will
    // succeed.
    return type.FindField(name).field || !SettersOf(type, name).empty();
}

int IndexHandle(lua_State* L) {
    const Handle& handle = *HandleAt(L, SUBJECT);
    const Type& type = *handle.type;
    const bool found =
        type.IsClassOrStruct() ? PushMember(L, type.As<Class>(), Through::Instance) : PushElement(L, handle);
    // The key may be of any type, hence the conversion: index 5 on a class is reported as member
    // '5'.
    if (!found) Fail("{} has no member '{}'", type.name, luaL_tolstring(L, NAME, nullptr));
    return 1;
}

int AssignInHandle(lua_State* L) {
    const Handle& handle = *HandleAt(L, SUBJECT);
    const Type& type = *handle.type;
    const bool found =
        type.IsClassOrStruct() ? AssignMember(L, type.As<Class>(), Through::Instance) : AssignElement(L, handle);
    // AssignMember removes the name from the stack only once it has found a setter, so after a
    // miss the message can still read it.
    if (!found) Fail("{} has no field or property '{}'", type.name, luaL_tolstring(L, NAME, nullptr));
    return 0;
}

}  // namespace lua
