/*
 * Turns values of the game into Lua values: plain ones become Lua's own, a shared object gets the
 * one handle kept in `OBJECT_HANDLES`, and much of the rest becomes a handle that owns a box or
 * refers to a place. `PushValue` tries the first two ways before it switches on the kind, and
 * pointers and optionals come back to it with what they hold. `PushOwned` and `PushCopy` give the
 * handle a box of its own. `Loan` lends the caller's value instead, under a flag that its
 * destructor sets.
 */
#include "platform/backends/lua/to_lua.h"

#include <algorithm>
#include <cstring>

#include "platform/backends/lua/interpreter.h"
#include "platform/backends/lua/module_function.h"
#include "platform/backends/lua/module_object.h"
#include "platform/backends/lua/names.h"
#include "platform/backends/lua/pins.h"
#include "platform/backends/lua/scalars.h"
#include "platform/core/construction_watch.h"
#include "platform/reflection/registry.h"

namespace lua {
namespace {

using namespace reflection;

/// The one handle of each object, by its id.
constinit const PrivateTable OBJECT_HANDLES("v");

// The type of a new object handle until `Identify` has run, and afterwards too if the class has no
// description. Its native type is `Object`, so a handle to an undescribed subclass is identified
// again at each push.
constexpr Type UNDESCRIBED_OBJECT = {Kind::Opaque, "Object", &typeid(Object), {}};

lua_Integer ReadInteger(const Type& type, const void* value) {
    return VisitInteger(type, [value](auto number) {
        // The visited zero fixes the width and the sign: the byte 0xFF reads as -1 for Int8 and as
        // 255 for UInt8. A UInt64 beyond the range of `lua_Integer` wraps, so its largest value
        // becomes -1.
        std::memcpy(&number, value, sizeof number);
        return static_cast<lua_Integer>(number);
    });
}

/// An object that is still being constructed shows its class one base at a time, so this is done again until it is not.
void Identify(Handle& handle) {
    const Instance instance = InstanceOf(*handle.object);
    handle.type = instance.type ? instance.type : &UNDESCRIBED_OBJECT;
    handle.address = instance.type ? instance.address : handle.object;
}

/// False, and nothing is pushed, when nobody can share the object.
bool PushObject(lua_State* L, const Object& part) {
    // A part leads to its whole, so pointers to different bases of one object find the same id and
    // the same handle.
    Object& object = *const_cast<Object*>(part.Whole());
    if (PushIfOfModule(L, object)) return true;

    const auto id = static_cast<lua_Integer>(object.InstanceId());
    lua_pushinteger(L, id);
    // The table is weak in its values, so a collected handle is simply missing here and a new one
    // is made.
    if (OBJECT_HANDLES.Get(L)) {
        Handle& known = *HandleAt(L, -1);
        if (*known.type->native != typeid(object)) Identify(known);
        return true;
    }
    lua_pop(L, 1);

    // An object without a shared owner, such as a local variable, cannot be kept alive by a
    // handle. The stack is level again at this point, so the caller can try another way.
    Ref<void> owner = object.Lifetime().lock();
    if (owner.use_count() == 0) return false;
    Handle& handle =
        PushHandle(L, UNDESCRIBED_OBJECT, &object, {.owner = std::move(owner), .expired = WatchConstruction(object)});
    handle.object = &object;
    Identify(handle);
    lua_pushinteger(L, id);
    lua_pushvalue(L, -2);
    OBJECT_HANDLES.Set(L);
    return true;
}

bool PushIfObject(lua_State* L, const Type& type, void* value) {
    const Object* object = ObjectIn(type, value);
    return object && PushObject(L, *object);
}

void PushPointer(lua_State* L, const PointerType& type, void* pointer, const Place& place) {
    Ref<void> target = type.get(pointer);
    void* const address = target.get();
    if (!address) return lua_pushnil(L);
    if (PushIfObject(L, *type.target, address)) return;

    Place targetPlace;
    // A `Ref` or `Weak` yields a share, which the handle keeps. A plain pointer read from an owned
    // value has no such share, because the owner keeps the pointer alive and not its target, so
    // the handle takes the interpreter's `UntilNextChange`. In any other place the target is
    // described by how to reach it: read the pointer there again.
    if (type.kind != Kind::Pointer) {
        targetPlace.owner = std::move(target);
    } else if (place.owner) {
        targetPlace.expired = Interpreter::Of(L).UntilNextChange();
    } else {
        targetPlace = place.Inside(pointer, [get = type.get](void* found) { return get(found).get(); });
    }
    // Follows the pointer's own type and not the place it lies in: as in C++, a constant pointer
    // may still lead to a target that can change.
    targetPlace.readOnly = type.toConst;
    PushValue(L, *type.target, address, targetPlace);
}

void PushOptional(lua_State* L, const OptionalType& type, void* optional, const Place& place) {
    void* element = type.get(optional);
    if (!element) return lua_pushnil(L);
    PushValue(L, *type.element, element, place.Inside(optional, type.get));
}

/// What a span views may go at any time, so it becomes a table of copies.
void PushSpan(lua_State* L, const SpanType& type, const void* span) {
    lua_newtable(L);
    const auto* first = static_cast<const std::byte*>(type.data(span));
    for (std::size_t index = 0; index < type.count(span); ++index) {
        // Elements lie one after another, so with 12 bytes each, index 2 starts at byte 24. It
        // becomes entry 3, since Lua counts from 1.
        PushCopy(L, *type.element, first + index * type.element->value.size);
        lua_rawseti(L, -2, static_cast<lua_Integer>(index) + 1);
    }
}

Handle& PushBox(lua_State* L, const Type& type, Box value) {
    // Needs a statement of its own: as an argument beside the move, it might be read after `value`
    // is already empty.
    void* const address = value.get();
    return PushHandle(L, type, address, {.owner = WithPins(L, type, std::move(value))});
}

void PushDelegate(lua_State* L, const DelegateType& type, const void* delegate) {
    if (!type.isSet(delegate)) return lua_pushnil(L);
    PushBox(L, type, type.Copy(delegate));
}

void PushStruct(lua_State* L, const Type& type, void* value, const Place& place) {
    // An owner without a holder means that the value is itself the boxed one, so the module gets
    // it directly and may change it. Otherwise a struct in a list or one with arithmetic is
    // copied, if it can be. The copy is read-only, because a change to it would not reach the
    // original.
    const bool isOwn = place.owner && !place.holder;
    if (isOwn || !type.value.copy || !(place.inList || IsNumberLike(type))) {
        PushHandle(L, type, value, place);
        return;
    }
    Handle& copy = PushBox(L, type, type.Copy(value));
    copy.isSnapshot = copy.place.readOnly = true;
}

}  // namespace

bool IsNumberLike(const Type& type) {
    return type.kind == Kind::Struct &&
           std::ranges::any_of(type.As<Class>().operations, [](const Operation& operation) {
               return std::strcmp(operation.name, "operator+") == 0 || std::strcmp(operation.name, "operator*") == 0;
           });
}

bool PushIfPlain(lua_State* L, const Type& type, const void* value) {
    switch (StorageKind(type)) {
        case Kind::Float: lua_pushnumber(L, *static_cast<const float*>(value)); break;
        case Kind::Double: lua_pushnumber(L, *static_cast<const double*>(value)); break;
        case Kind::Bool: lua_pushboolean(L, *static_cast<const bool*>(value)); break;
        case Kind::String: PushText(L, *static_cast<const std::string*>(value)); break;
        case Kind::StringView: PushText(L, *static_cast<const std::string_view*>(value)); break;
        case Kind::ByteView: PushText(L, AsText(*static_cast<const ByteView*>(value))); break;
        default:
            // Enumerations arrive here too, as `StorageKind` has replaced them by their integer.
            if (!IsInteger(type)) return false;
            lua_pushinteger(L, ReadInteger(type, value));
    }
    return true;
}

void PushValue(lua_State* L, const Type& type, void* value, const Place& place) {
    ReserveStack(L);
    // An object that nobody shares passes both tests and ends in the default case, as a handle to
    // `place`.
    if (PushIfPlain(L, type, value) || PushIfObject(L, type, value)) return;
    switch (type.kind) {
        case Kind::Void: return lua_pushnil(L);
        case Kind::Any: return PushAny(L, *static_cast<const Any*>(value));
        case Kind::TypeId: return PushType(L, *static_cast<const TypeId*>(value));
        case Kind::Pointer:
        case Kind::Ref:
        case Kind::Weak: return PushPointer(L, type.As<PointerType>(), value, place);
        case Kind::Optional: return PushOptional(L, type.As<OptionalType>(), value, place);
        case Kind::Span: return PushSpan(L, type.As<SpanType>(), value);
        case Kind::Delegate: return PushDelegate(L, type.As<DelegateType>(), value);
        case Kind::Struct: return PushStruct(L, type, value, place);
        default: PushHandle(L, type, value, place);
    }
}

void PushOwned(lua_State* L, const Type& type, Box value) {
    void* const address = value.get();
    // Settles plain values before `WithPins` has to look at the type; the box is then just
    // dropped.
    if (PushIfPlain(L, type, address)) return;
    PushValue(L, type, address, {.owner = WithPins(L, type, std::move(value))});
}

void PushCopy(lua_State* L, const Type& type, const void* value) {
    ReserveStack(L);
    if (PushIfPlain(L, type, value) || PushIfObject(L, type, const_cast<void*>(value))) return;
    PushOwned(L, type, type.Copy(value));
}

void PushAny(lua_State* L, const Any& value) {
    if (!value.HasValue()) return lua_pushnil(L);
    if (value.IsObject()) {
        if (!PushObject(L, *value.Get<Object>())) lua_pushnil(L);
    } else if (const Type* type = FindType(value.Type())) {
        // A struct is copied, so that changes by the module do not show in the `Any` it came from.
        // Other values share the box.
        PushOwned(L, *type,
                  type->kind == Kind::Struct && type->value.copy ? type->Copy(value.Box().get()) : value.Box());
    } else {
        // Without a description the value cannot be opened, so the handle holds the whole `Any`.
        PushBox(L, BuiltinType(Kind::Any), std::make_shared<Any>(value));
    }
}

Loan::~Loan() {
    // The handles share this flag and may outlive the loan. It is null when nothing was lent.
    if (m_ended) *m_ended = true;
}

void Loan::PushArgument(lua_State* L, const Parameter& parameter, void* argument) {
    const Type& type = *parameter.type;
    if (PushIfPlain(L, type, argument) || PushIfObject(L, type, argument)) return;

    const bool isConst = parameter.passing == Passing::ConstReference;
    const bool isValue = type.kind == Kind::Struct || type.kind == Kind::Optional;
    // By value, everything but a plain pointer is copied; by constant reference, only structs and
    // optionals are. A list passed by constant reference is therefore lent, read-only, and so is a
    // struct that has no copy function. A mutable reference is lent for writing.
    const bool copied = parameter.passing == Passing::Value ? type.kind != Kind::Pointer : isConst && isValue;
    if (copied && type.value.copy) return PushCopy(L, type, argument);

    if (!m_ended) m_ended = std::make_shared<bool>(false);
    const Place lent = {.expired = m_ended, .readOnly = isConst};
    // Goes round `PushStruct`, which would make a read-only snapshot of a struct with arithmetic,
    // so writes to a mutable reference would be refused.
    if (type.kind == Kind::Struct) {
        PushHandle(L, type, argument, lent);
    } else {
        PushValue(L, type, argument, lent);
    }
}

}  // namespace lua
