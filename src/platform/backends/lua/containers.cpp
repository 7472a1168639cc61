/*
 * Lets Lua read, change and walk the game's lists, maps, sets and signals through their handles.
 * `PushElement` answers an index with an element or a method, and `AssignElement` passes an
 * assignment to the functions that also serve as methods. These find the container in the first
 * stack slot, which `Self` checks. An edit converts its arguments first, then gets the container
 * for writing, hands the old element to `Outlive` and only then changes anything. Walks and tables
 * of maps work on copied keys, so that game code may run in between.
 */
#include "platform/backends/lua/containers.h"

#include <algorithm>

#include "platform/backends/lua/from_lua.h"
#include "platform/backends/lua/interpreter.h"
#include "platform/backends/lua/operations.h"
#include "platform/backends/lua/to_lua.h"
#include "platform/core/bytes.h"

namespace lua {
namespace {

using namespace reflection;

constexpr int SELF = 1;

// A set shares the map's descriptor, with a null `element`.
bool IsKeyed(const Type& type) {
    return type.kind == Kind::Map || type.kind == Kind::Set;
}

/// The first argument of a method, which is a container of this descriptor.
template <class Descriptor>
struct Self {
    explicit Self(lua_State* state) : L(state), handle(Checked(L)), type(handle.type->template As<Descriptor>()) {}

    static const Handle& Checked(lua_State* L) {
        const Handle* handle = GamePartAt(L, SELF);
        const Kind kind = handle ? handle->type->kind : Kind::Void;
        const bool suits = std::is_same_v<Descriptor, ListType>  ? kind == Kind::List
                           : std::is_same_v<Descriptor, MapType> ? kind == Kind::Map || kind == Kind::Set
                                                                 : kind == Kind::Signal;
        if (!suits) Fail("this method cannot be called on {}. Call it with ':'", Describe(L, SELF));
        return *handle;
    }

    std::size_t Count() const { return type.count(handle.Get()); }

    /// `operation` is the one of the descriptor's that is about to be used.
    void* Editable(auto operation) const {
        if (!operation) Fail("a {} cannot be changed in this way", type.name);
        return handle.GetForWriting(L);
    }

    lua_State* L;
    const Handle& handle;
    const Descriptor& type;
};

/// The argument as a position from 0, for one that may be from 1 to `last`.
std::size_t PositionAt(lua_State* L, int index, std::size_t last) {
    const auto position = static_cast<std::size_t>(luaL_checkinteger(L, index));
    // A negative index has become a huge number by the cast, so the upper bound catches it; the
    // lower one is there for 0. The message reads the argument again to show it as it was given.
    if (position < 1 || position > last) Fail("the index {} is not from 1 to {}", lua_tointeger(L, index), last);
    return position - 1;
}

/// Keeps an element from dying inside its container's own code, where a destructor must not come back to it.
void Outlive(lua_State* L, const Type& type, const void* element) {
    // The interpreter holds the copy and releases it later, after the edit is done. Null, as for a
    // key not found, needs nothing. The comparison relies on the order of `Kind`: whatever comes
    // up to `ByteView` is left out.
    if (element && type.kind > Kind::ByteView && type.value.copy) Interpreter::Of(L).ReleaseLater(type.Copy(element));
}

int ListInsert(lua_State* L) {
    const Self<ListType> list(L);
    Reader reader(L);
    const void* element = reader.ReadToStore(3, *list.type.element);
    // Checked after the value has been read, so the position fits the list as it is at the
    // insertion. One past the end is allowed, which appends.
    const std::size_t position = PositionAt(L, 2, list.Count() + 1);
    list.type.insert(list.Editable(list.type.insert), position, element);
    return 0;
}

int ListAdd(lua_State* L) {
    lua_settop(L, 2);
    // Turns the stack from list, value into list, position, value, as `ListInsert` expects. For a
    // list of three the position is 4.
    lua_pushinteger(L, static_cast<lua_Integer>(Self<ListType>(L).Count()) + 1);
    lua_insert(L, 2);
    return ListInsert(L);
}

int ListRemoveAt(lua_State* L) {
    const Self<ListType> list(L);
    const std::size_t position = PositionAt(L, 2, list.Count());
    void* edited = list.Editable(list.type.erase);
    Outlive(L, *list.type.element, list.type.at(edited, position));
    list.type.erase(edited, position);
    return 0;
}

/// Nil at the end appends nothing and removes the last element, as `table.remove` expects.
int ListAssign(lua_State* L) {
    const Self<ListType> list(L);
    const auto count = static_cast<lua_Integer>(list.Count());
    if (lua_tointeger(L, 2) == count + 1) return ListInsert(L);
    // Without an `erase` in the descriptor, nil is treated below like another value to store.
    if (lua_tointeger(L, 2) == count && lua_isnil(L, 3) && list.type.erase) return ListRemoveAt(L);

    Reader reader(L);
    const void* element = reader.ReadToStore(3, *list.type.element);
    const std::size_t position = PositionAt(L, 2, list.Count());
    void* edited = list.Editable(list.type.set);
    Outlive(L, *list.type.element, list.type.at(edited, position));
    list.type.set(edited, position, element);
    return 0;
}

void PushListElement(lua_State* L, const Handle& handle, lua_Integer index) {
    const auto& type = handle.type->As<ListType>();
    const auto position = static_cast<std::size_t>(index) - 1;
    // `PushValue` gets this too, so it captures the position and not an address, which may change
    // when the list grows. Index 0 wraps to the largest position and finds nothing.
    const auto locate = [&type, position](void* list) {
        return position < type.count(list) ? type.at(list, position) : nullptr;
    };
    void* element = locate(handle.Get());
    if (!element) return lua_pushnil(L);
    PushValue(L, *type.element, element,
              {.holder = SELF, .locate = locate, .readOnly = handle.place.readOnly, .inList = true});
}

/// The position from 1 of the first element that equals the argument, or 0.
lua_Integer FindInList(lua_State* L) {
    const Self<ListType> list(L);
    lua_settop(L, 2);
    // The count is asked for each time, since the comparison may run a script's `__eq`.
    for (lua_Integer index = 1; index <= static_cast<lua_Integer>(list.Count()); ++index) {
        PushListElement(L, list.handle, index);
        const bool equal = lua_compare(L, 2, -1, LUA_OPEQ);
        lua_pop(L, 1);
        if (equal) return index;
    }
    return 0;
}

int ListIndexOf(lua_State* L) {
    const lua_Integer index = FindInList(L);
    index ? lua_pushinteger(L, index) : lua_pushnil(L);
    return 1;
}

int ListContains(lua_State* L) {
    lua_pushboolean(L, FindInList(L) != 0);
    return 1;
}

int ListRemove(lua_State* L) {
    const lua_Integer index = FindInList(L);
    // Puts the index where the value was, which is where `ListRemoveAt` looks for it.
    lua_pushinteger(L, index);
    lua_replace(L, 2);
    if (index) ListRemoveAt(L);
    lua_pushboolean(L, index != 0);
    return 1;
}

int ListToString(lua_State* L) {
    const Self<ListType> list(L);
    if (&list.type != &BYTES_TYPE) Fail("only Bytes can be read as a string, not a {}", list.type.name);
    PushText(L, AsText(*static_cast<const Bytes*>(list.handle.Get())));
    return 1;
}

template <class Descriptor>
int Clear(lua_State* L) {
    const Self<Descriptor> self(L);
    void* edited = self.Editable(self.type.clear);
    // A copy of the whole container keeps its elements alive while the original is emptied.
    Outlive(L, self.type, edited);
    self.type.clear(edited);
    return 0;
}

template <class Descriptor>
int Count(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(Self<Descriptor>(L).Count()));
    return 1;
}

template <class Descriptor>
int ToTable(lua_State* L) {
    const Self<Descriptor> self(L);
    lua_newtable(L);
    RefillTable(L, lua_gettop(L), self.type, self.handle.Get());
    return 1;
}

/// Copies, since pushing one may run the game's code, which `forEach` does not allow.
std::vector<Box> KeysOf(const MapType& type, void* map) {
    // `forEach` takes a plain function with one context pointer, so the key's type and the result
    // travel as a pair.
    std::pair<const Type*, std::vector<Box>> keys = {type.key, {}};
    type.forEach(
        map,
        [](void* context, const void* key, void*) {
            auto& [keyType, found] = *static_cast<decltype(keys)*>(context);
            found.push_back(keyType->Copy(key));
        },
        &keys);
    return std::move(keys.second);
}

/// An entry of a set is true. False, and nothing is pushed, when there is none.
bool PushEntry(lua_State* L, const Handle& handle, int keyIndex) {
    const auto& type = handle.type->As<MapType>();
    Reader reader(L);
    const void* key = reader.Read(keyIndex, *type.key);
    void* element = type.find(handle.Get(), key);
    if (!element) return false;
    if (!type.element) {
        lua_pushboolean(L, true);
    } else if (!PushIfPlain(L, *type.element, element)) {
        // The element may be looked up again after this function has returned, when the reader is
        // gone, so the locator keeps its own copy of the key. Plain values were pushed above and
        // spare that copy.
        Locator locate = [&type, kept = type.key->Copy(key)](void* map) { return type.find(map, kept.get()); };
        PushValue(L, *type.element, element,
                  {.holder = SELF, .locate = std::move(locate), .readOnly = handle.place.readOnly});
    }
    return true;
}

int MapFind(lua_State* L) {
    if (!PushEntry(L, Self<MapType>(L).handle, 2)) lua_pushnil(L);
    return 1;
}

bool HasKey(const Self<MapType>& map) {
    Reader reader(map.L);
    const void* key = reader.Read(2, *map.type.key);
    return map.type.find(map.handle.Get(), key) != nullptr;
}

int MapContains(lua_State* L) {
    lua_pushboolean(L, HasKey(Self<MapType>(L)));
    return 1;
}

int MapRemove(lua_State* L) {
    const Self<MapType> map(L);
    Reader reader(L);
    // The key is used until `erase` is done, and the argument may belong to the very entry that
    // goes; hence a copy.
    const void* key = reader.ReadCopy(2, *map.type.key);
    void* edited = map.Editable(map.type.erase);
    if (map.type.element) Outlive(L, *map.type.element, map.type.find(edited, key));
    lua_pushboolean(L, map.type.erase(edited, key));
    return 1;
}

int MapSet(lua_State* L) {
    const Self<MapType> map(L);
    Reader reader(L);
    const void* key = reader.ReadToStore(2, *map.type.key);
    // For a set the third argument is not read and the key stands in for the element.
    const void* element = map.type.element ? reader.ReadToStore(3, *map.type.element) : key;
    void* edited = map.Editable(map.type.set);
    if (map.type.element) Outlive(L, *map.type.element, map.type.find(edited, key));
    map.type.set(edited, key, element);
    return 0;
}

int MapAdd(lua_State* L) {
    const Self<MapType> map(L);
    // Only a map refuses a duplicate, whose old element would be lost. Adding to a set what it
    // holds goes on to `MapSet`.
    if (map.type.element && HasKey(map)) Fail("the key {} is in the map already", luaL_tolstring(L, 2, nullptr));
    return MapSet(L);
}

template <bool Adds>
int SignalEdit(lua_State* L) {
    const Self<SignalType> signal(L);
    Reader reader(L);
    const void* handler = reader.Read(2, *signal.type.handler);
    const auto edit = Adds ? signal.type.add : signal.type.remove;
    edit(signal.Editable(edit), handler);
    return 0;
}

int SignalRaise(lua_State* L) {
    Self<SignalType>::Checked(L);
    return RaiseSignal(L);
}

constexpr luaL_Reg LIST_METHODS[] = {
    {"Add", Guarded<ListAdd>},           {"Insert", Guarded<ListInsert>},     {"Remove", Guarded<ListRemove>},
    {"RemoveAt", Guarded<ListRemoveAt>}, {"Clear", Guarded<Clear<ListType>>}, {"Contains", Guarded<ListContains>},
    {"IndexOf", Guarded<ListIndexOf>},   {"ToString", Guarded<ListToString>}, {"ToTable", Guarded<ToTable<ListType>>},
};

constexpr luaL_Reg MAP_METHODS[] = {
    {"Add", Guarded<MapAdd>},   {"Remove", Guarded<MapRemove>},     {"Clear", Guarded<Clear<MapType>>},
    {"Find", Guarded<MapFind>}, {"Contains", Guarded<MapContains>}, {"ToTable", Guarded<ToTable<MapType>>},
};

constexpr luaL_Reg SIGNAL_METHODS[] = {
    {"Add", Guarded<SignalEdit<true>>},
    {"Remove", Guarded<SignalEdit<false>>},
    {"Clear", Guarded<Clear<SignalType>>},
    {"Raise", Guarded<SignalRaise>},
};

bool PushMethod(lua_State* L, std::span<const luaL_Reg> methods) {
    const auto method = std::ranges::find(methods, TextAt(L, 2), &luaL_Reg::name);
    if (method != methods.end()) lua_pushcfunction(L, method->func);
    return method != methods.end();
}

/// An entry comes before a method of the same name.
bool PushEntryOrMethod(lua_State* L, const Handle& handle) {
    // With text as keys, `map.Clear` gives the entry "Clear" if there is one and otherwise the
    // method. A possible key that matches neither gives nil, while something that cannot be a key
    // returns false and leaves the answer to the caller.
    const bool isKey = CostOf(L, 2, *handle.type->As<MapType>().key).has_value();
    if ((isKey && PushEntry(L, handle, 2)) || PushMethod(L, MAP_METHODS)) return true;
    if (isKey) lua_pushnil(L);
    return isKey;
}

int NextInList(lua_State* L) {
    const Self<ListType> list(L);
    const lua_Integer last = luaL_checkinteger(L, 2);
    // The count is taken at every step, so elements appended during a walk are visited too.
    // Returning nothing ends the loop.
    if (last >= static_cast<lua_Integer>(list.Count())) return 0;
    lua_pushinteger(L, last + 1);
    PushListElement(L, list.handle, last + 1);
    return 2;
}

/// Its upvalues are the keys and how many of them it has given.
int NextInMap(lua_State* L) {
    const Self<MapType> map(L);
    for (lua_Integer at = lua_tointeger(L, lua_upvalueindex(2)) + 1;
         lua_rawgeti(L, lua_upvalueindex(1), at) != LUA_TNIL; ++at) {
        // The key just pushed is on top, and its entry is looked up now. Entries removed since the
        // walk began are skipped, and ones added since are not visited. The count in the upvalue
        // moves on only when a pair is returned.
        if (PushEntry(L, map.handle, lua_gettop(L))) {
            lua_pushinteger(L, at);
            lua_replace(L, lua_upvalueindex(2));
            return 2;
        }
        lua_pop(L, 1);
    }
    return 0;
}

void PushMapWalk(lua_State* L) {
    const Self<MapType> map(L);
    lua_newtable(L);
    // The keys are gathered before the first step, so the loop's body may change the map.
    for (lua_Integer at = 0; Box & key : KeysOf(map.type, map.handle.Get())) {
        PushOwned(L, *map.type.key, std::move(key));
        lua_rawseti(L, -2, ++at);
    }
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, &Guarded<NextInMap>, 2);
}

void ClearTable(lua_State* L, int index) {
    for (lua_pushnil(L); lua_next(L, index); lua_rawset(L, index)) {
        // Overwrites the value with its key and pushes nil, so the loop's `lua_rawset` clears that
        // field and leaves the key for `lua_next`. Lua allows clearing existing fields during a
        // traversal. The index must be absolute, as the stack grows meanwhile.
        lua_copy(L, -2, -1);
        lua_pushnil(L);
    }
}

}  // namespace

bool PushElement(lua_State* L, const Handle& handle) {
    if (IsKeyed(*handle.type)) return PushEntryOrMethod(L, handle);
    if (handle.type->kind == Kind::Signal) return PushMethod(L, SIGNAL_METHODS);
    if (handle.type->kind != Kind::List) return false;
    if (lua_type(L, 2) != LUA_TNUMBER) return PushMethod(L, LIST_METHODS);
    // A number with a fraction converts to 0 and so gives nil.
    PushListElement(L, handle, lua_tointeger(L, 2));
    return true;
}

bool AssignElement(lua_State* L, const Handle& handle) {
    if (IsKeyed(*handle.type)) {
        // `set[key] = false` removes just as nil does, whereas in a map false may be a value and
        // only nil removes.
        const bool removes = handle.type->kind == Kind::Set ? !lua_toboolean(L, 3) : lua_isnil(L, 3);
        removes ? MapRemove(L) : MapSet(L);
        return true;
    }
    if (handle.type->kind != Kind::List || lua_type(L, 2) != LUA_TNUMBER) return false;
    ListAssign(L);
    return true;
}

int CountElements(lua_State* L) {
    const Type& type = *GamePartAt(L, SELF)->type;
    if (type.kind == Kind::List) return Count<ListType>(L);
    if (type.kind == Kind::Signal) return Count<SignalType>(L);
    if (!IsKeyed(type)) Fail("a {} has no length", type.name);
    return Count<MapType>(L);
}

int WalkElements(lua_State* L) {
    const Type& type = *HandleAt(L, SELF)->type;
    if (type.kind == Kind::List) {
        lua_pushcfunction(L, &Guarded<NextInList>);
    } else if (IsKeyed(type)) {
        PushMapWalk(L);
    } else {
        Fail("a {} has no elements", type.name);
    }
    // A generic `for` takes the step function, the container and a start value; lists count on
    // from that 0, and maps use their upvalues instead.
    lua_pushvalue(L, SELF);
    lua_pushinteger(L, 0);
    return 3;
}

void RefillTable(lua_State* L, int index, const Type& type, void* container) {
    ReserveStack(L);
    // The same table is emptied and filled again, so those who hold it see the new contents.
    ClearTable(L, index);
    if (type.kind == Kind::List) {
        const auto& list = type.As<ListType>();
        for (std::size_t at = 0; at < list.count(container); ++at) {
            PushCopy(L, *list.element, list.at(container, at));
            lua_rawseti(L, index, static_cast<lua_Integer>(at) + 1);
        }
        return;
    }
    const auto& map = type.As<MapType>();
    for (lua_Integer at = 0; const Box& key : KeysOf(map, container)) {
        // A map gives its keys with their elements, and a set a sequence: the keys a and b become
        // 1 = a and 2 = b.
        map.element ? PushCopy(L, *map.key, key.get()) : lua_pushinteger(L, ++at);
        PushCopy(L, map.element ? *map.element : *map.key, map.element ? map.find(container, key.get()) : key.get());
        lua_rawset(L, index);
    }
}

}  // namespace lua
