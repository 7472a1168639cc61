#include "platform/backends/lua/from_lua.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/backends/lua/interpreter.h"
#include "platform/backends/lua/module_class.h"
#include "platform/backends/lua/module_function.h"
#include "platform/backends/lua/module_object.h"
#include "platform/backends/lua/names.h"
#include "platform/backends/lua/routines.h"
#include "platform/backends/lua/scalars.h"
#include "platform/backends/lua/to_lua.h"
#include "platform/frame/routine.h"
#include "platform/reflection/registry.h"

namespace lua {
namespace {

using namespace reflection;

constexpr int EXACT = 0;
constexpr int CLOSE = 1;      ///< Another width, a base class.
constexpr int LOOSE = 2;      ///< Another sign, an enumeration, a view.
constexpr int CONVERTED = 4;  ///< A whole number as a real one or the reverse, a table as a list.
constexpr int WRAPPED = 8;    ///< A number as a `Value`.
constexpr int ANYTHING = 16;

Cost If(bool suits, int cost) {
    return suits ? Cost(cost) : std::nullopt;
}

template <class T>
bool IsNative(const Type& type) {
    return type.native && *type.native == typeid(T);
}

bool IsPointer(const Type& type) {
    return type.kind == Kind::Pointer || type.kind == Kind::Ref || type.kind == Kind::Weak;
}

bool IsBytes(const Type& type) {
    return type.kind == Kind::List && type.As<ListType>().element->kind == Kind::UInt8;
}

/// Lua has no unsigned integers: the upper half of the 64-bit ones are its negative numbers, bit for bit.
bool InRange(lua_Integer number, const Type& type) {
    return VisitInteger(type, [number]<class T>(T) { return sizeof(T) == sizeof number || std::in_range<T>(number); });
}

/// The constructor that makes a number-like struct from one number.
const Operation* ConversionFromNumber(lua_State* L, int index, const Type& type) {
    if (!IsNumberLike(type)) return nullptr;
    const Operation* best = nullptr;
    Cost bestCost;
    for (const Operation& constructor : type.As<Class>().Constructors()) {
        const auto parameters = constructor.Parameters();
        if (parameters.empty() || constructor.required > 2 || !IsScalar(*parameters[0].type)) continue;
        const Cost cost = CostOf(L, index, *parameters[0].type);
        if (cost && (!bestCost || cost < bestCost)) std::tie(best, bestCost) = std::pair(&constructor, cost);
    }
    return best;
}

Cost CostOfNumber(lua_State* L, int index, const Type& type) {
    const bool isWhole = lua_isinteger(L, index);
    if (IsReal(type)) return (isWhole ? CONVERTED : EXACT) + (type.kind == Kind::Double ? EXACT : CLOSE);
    if (!IsInteger(type)) return If(ConversionFromNumber(L, index, type), WRAPPED);

    int convertible = 0;
    const lua_Integer number = lua_tointegerx(L, index, &convertible);
    if (!convertible || !InRange(number, type)) return std::nullopt;
    if (!isWhole) return CONVERTED;
    return type.kind == Kind::Int32 ? EXACT : type.kind == Kind::Int64 ? CLOSE : LOOSE;
}

Cost CostOfText(const Type& type) {
    if (type.kind == Kind::String || type.kind == Kind::StringView) return EXACT;
    return If(type.kind == Kind::ByteView || IsBytes(type), LOOSE);
}

/// Among delegates, one with the function's number of parameters wins, and then one that takes a result.
Cost CostOfFunction(lua_State* L, int index, const Type& type) {
    if (type.kind != Kind::Delegate) return If(IsNative<Routine>(type) || IsNative<Object>(type), WRAPPED);
    const Signature& signature = type.As<DelegateType>().signature;
    lua_Debug info;
    lua_pushvalue(L, index);
    lua_getinfo(L, ">u", &info);
    const bool sameCount = info.isvararg || info.nparams == signature.parameters.size();
    return (sameCount ? EXACT : LOOSE) + (signature.result.type->kind == Kind::Void ? CLOSE : EXACT);
}

Cost CostOfTable(lua_State* L, int index, const Type& type) {
    if (IsNative<Object>(type) || IsNative<ModuleObject>(type)) return LOOSE;
    if (const ModuleClass* moduleClass = ClassOfObjectAt(L, index)) {
        return If(moduleClass->Implements(type.kind == Kind::ByteView ? BYTES_TYPE : type), EXACT);
    }
    if (ClassAt(L, index)) return std::nullopt;
    const bool fillable = type.kind == Kind::Struct && type.value.construct && !type.As<Class>().fields.empty();
    return If(fillable || type.kind == Kind::List || type.kind == Kind::Span || type.kind == Kind::Map ||
                  type.kind == Kind::Set,
              CONVERTED);
}

Cost CostOfHandle(lua_State* L, const Handle& handle, const Type& type) {
    if (handle.type == &type) return EXACT;
    if (handle.type->IsClassOrStruct() && type.IsClassOrStruct() && handle.type->As<Class>().Is(type.As<Class>())) {
        return IsNative<Object>(type) ? LOOSE : CLOSE;
    }
    if (handle.object && handle.Find()) {
        return If(IsNative<Object>(type) || (type.kind == Kind::Class && type.As<Class>().FromObject(handle.object)),
                  LOOSE);
    }
    if (IsScalar(*handle.type) && IsScalar(type)) {
        PushIfPlain(L, *handle.type, handle.Get());
        const Cost cost = CostOf(L, -1, type);
        lua_pop(L, 1);
        return If(cost.has_value(), WRAPPED);
    }
    if (type.kind == Kind::ByteView) return If(IsNative<Bytes>(*handle.type), LOOSE);
    return If(handle.type->kind == Kind::List && (type.kind == Kind::List || type.kind == Kind::Span), CONVERTED);
}

/// The handle at the root of a value owns it for good only if nothing in between can be replaced.
Ref<void> ShareOf(const Handle& handle, void* part) {
    const bool owned = handle.place.owner && !handle.place.locate;
    return Ref<void>(owned ? handle.place.owner : nullptr, part);
}

/// The value as an instance of a class, owned where it can be; null when it is none.
Ref<void> InstanceAt(lua_State* L, int index, const Type& type) {
    if (lua_isfunction(L, index) && IsNative<Object>(type)) return Ref<Object>(ModuleFunction::At(L, index));
    if (lua_istable(L, index)) return ModuleObjectAs(L, index, type);

    const Handle* handle = HandleAt(L, index);
    if (!handle) return nullptr;
    void* const value = handle->Get();
    if (handle->type == &type) return ShareOf(*handle, value);
    if (IsNative<Object>(type) && handle->object) return ShareOf(*handle, handle->object);
    if (!type.IsClassOrStruct()) return nullptr;
    void* part = handle->type->IsClassOrStruct() ? handle->type->As<Class>().Upcast(value, type.As<Class>()) : nullptr;
    if (!part) part = type.As<Class>().FromObject(handle->object);
    return part ? ShareOf(*handle, part) : nullptr;
}

bool IsView(const Type& type) {
    return type.kind == Kind::StringView || type.kind == Kind::ByteView || type.kind == Kind::Span;
}

/// Copies that lie side by side, for a span to view.
class Row {
public:
    Row(const Type& type, std::size_t capacity)
        : m_type(type), m_memory(std::make_unique<std::byte[]>(type.value.size * capacity)) {}
    ~Row() {
        while (m_count > 0) {
            m_type.value.destroy(At(--m_count));
        }
    }

    void Append(const void* element) {
        m_type.value.copy(At(m_count), element);
        ++m_count;
    }
    void* At(std::size_t index) const { return m_memory.get() + index * m_type.value.size; }

private:
    const Type& m_type;
    std::unique_ptr<std::byte[]> m_memory;
    std::size_t m_count = 0;
};

/// A table's "n" counts, as `table.pack` sets it, so that nils can be among the elements.
std::size_t LengthAt(lua_State* L, int index) {
    lua_Integer length = luaL_len(L, index);
    if (lua_istable(L, index)) {
        lua_pushliteral(L, "n");
        if (lua_rawget(L, index) == LUA_TNUMBER) length = lua_tointeger(L, -1);
        lua_pop(L, 1);
    }
    return static_cast<std::size_t>(std::clamp<lua_Integer>(length, 0, std::numeric_limits<int>::max()));
}

}  // namespace

Cost CostOf(lua_State* L, int index, const Type& type) {
    if (type.kind == Kind::Any) return ANYTHING;
    if (lua_isnoneornil(L, index)) {
        return If(
            IsPointer(type) || type.kind == Kind::Optional || type.kind == Kind::Delegate || type.kind == Kind::TypeId,
            EXACT);
    }
    if (IsPointer(type)) return CostOf(L, index, *type.As<PointerType>().target);
    if (type.kind == Kind::Optional) return CostOf(L, index, *type.As<OptionalType>().element);
    if (type.kind == Kind::TypeId) return If(TypeAt(L, index).has_value(), EXACT);

    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN: return If(type.kind == Kind::Bool, EXACT);
        case LUA_TNUMBER: return CostOfNumber(L, index, type);
        case LUA_TSTRING: return CostOfText(type);
        case LUA_TFUNCTION: return CostOfFunction(L, index, type);
        case LUA_TTABLE: return CostOfTable(L, index, type);
        default: break;
    }
    const Handle* handle = HandleAt(L, index);
    return handle ? CostOfHandle(L, *handle, type) : std::nullopt;
}

void* Reader::Keep(Box temporary) {
    return m_temporaries.emplace_back(std::move(temporary)).get();
}

void* Reader::Read(int index, const Type& type) {
    index = lua_absindex(L, index);
    ReserveStack(L);
    if (!CostOf(L, index, type)) Fail("expected {}, got {}", type.name, Describe(L, index));
    if (IsScalar(type)) return ReadScalar(index, type);

    switch (type.kind) {
        case Kind::String:
        case Kind::StringView:
        case Kind::ByteView: return ReadText(index, type);
        case Kind::Any: return Keep(std::make_shared<Any>(AnyAt(L, index)));
        case Kind::TypeId: return Keep(std::make_shared<TypeId>(TypeAt(L, index).value_or(NamedType()).id));
        case Kind::Pointer:
        case Kind::Ref:
        case Kind::Weak: return ReadPointer(index, type.As<PointerType>());
        case Kind::Optional: return ReadOptional(index, type.As<OptionalType>());
        default: break;
    }
    if (Ref<void> instance = InstanceAt(L, index, type)) return Keep(std::move(instance));

    switch (type.kind) {
        case Kind::List: return ReadList(index, type.As<ListType>());
        case Kind::Span: return ReadSpan(index, type.As<SpanType>());
        case Kind::Map:
        case Kind::Set: return ReadMap(index, type.As<MapType>());
        case Kind::Delegate: return ReadDelegate(index, type.As<DelegateType>());
        case Kind::Struct: return ReadStruct(index, type.As<Class>());
        default: Fail("expected {}, got {}", type.name, Describe(L, index));
    }
}

void* Reader::ReadCopy(int index, const Type& type) {
    void* value = Read(index, type);
    const bool mayBeShared = !IsScalar(type) && !IsPointer(type) && HandleAt(L, index);
    return mayBeShared && type.value.copy ? Keep(type.Copy(value)) : value;
}

void* Reader::ReadToStore(int index, const Type& type) {
    if (IsView(type)) Fail("a {} only views memory, and cannot be stored", type.name);
    return ReadCopy(index, type);
}

Box Reader::ReadBoxed(int index, const Type& type) {
    void* value = ReadToStore(index, type);
    const bool isTemporary = !m_temporaries.empty() && m_temporaries.back().get() == value && !HandleAt(L, index);
    Box boxed = isTemporary && !ClassOfObjectAt(L, index) ? m_temporaries.back() : type.Copy(value);
    if (type.kind == Kind::Pointer) Interpreter::Of(L).KeepForAWhile(std::make_shared<std::vector<Box>>(m_temporaries));
    return boxed;
}

void* Reader::ReadPart(const Type& type, const std::string& what) {
    try {
        void* part = ReadToStore(-1, type);
        lua_pop(L, 1);
        return part;
    } catch (const ScriptError& error) {
        Fail("{}: {}", what, error.what());
    }
}

void* Reader::ReadScalar(int index, const Type& type) {
    if (const Handle* typed = HandleAt(L, index)) {
        PushIfPlain(L, *typed->type, typed->Get());
        void* value = ReadScalar(lua_gettop(L), type);
        lua_pop(L, 1);
        return value;
    }
    void* memory =
        m_scalarCount < INLINE_SCALARS ? &m_scalars[m_scalarCount++] : Keep(std::make_shared<std::uint64_t>());
    if (type.kind == Kind::Bool) return ::new (memory) bool(lua_toboolean(L, index));
    if (type.kind == Kind::Float) return ::new (memory) float(static_cast<float>(lua_tonumber(L, index)));
    if (type.kind == Kind::Double) return ::new (memory) double(lua_tonumber(L, index));
    return VisitInteger(type,
                        [&]<class T>(T) -> void* { return ::new (memory) T(static_cast<T>(lua_tointeger(L, index))); });
}

void* Reader::ReadText(int index, const Type& type) {
    const Ref<void> bytes = InstanceAt(L, index, BYTES_TYPE);
    const auto text =
        std::make_shared<std::string>(bytes ? AsText(*static_cast<const Bytes*>(bytes.get())) : TextAt(L, index));
    Keep(text);
    if (type.kind == Kind::StringView) return Keep(std::make_shared<std::string_view>(*text));
    return type.kind == Kind::ByteView ? Keep(std::make_shared<ByteView>(AsBytes(*text))) : text.get();
}

void* Reader::ReadPointer(int index, const PointerType& type) {
    Ref<void> target;
    if (!lua_isnoneornil(L, index)) {
        target = InstanceAt(L, index, *type.target);
        if (!target) target = type.target->Copy(Read(index, *type.target));
        if (type.kind != Kind::Pointer && target.use_count() == 0) {
            Fail("this {} belongs to something else, and cannot be shared", type.target->name);
        }
        Keep(target);
    }
    void* pointer = Default(type);
    type.set(pointer, target);
    return pointer;
}

void* Reader::ReadOptional(int index, const OptionalType& type) {
    if (lua_isnoneornil(L, index)) return Default(type);
    if (!type.set) Fail("a {} cannot be copied", type.element->name);
    const void* element = Read(index, *type.element);
    void* optional = Default(type);
    type.set(optional, element);
    return optional;
}

void* Reader::ReadList(int index, const ListType& type) {
    if (lua_type(L, index) == LUA_TSTRING && IsNative<Bytes>(type)) {
        return Keep(std::make_shared<Bytes>(ToBytes(TextAt(L, index))));
    }
    if (!type.set) Fail("a {} cannot be copied", type.element->name);
    Box list = type.New();
    const std::size_t length = LengthAt(L, index);
    if (!type.insert && length != type.count(list.get())) {
        Fail("expected {} elements, got {}", type.count(list.get()), length);
    }
    for (std::size_t at = 0; at < length; ++at) {
        lua_geti(L, index, static_cast<lua_Integer>(at) + 1);
        const void* element = ReadPart(*type.element, fmt::format("element {}", at + 1));
        (type.insert ? type.insert : type.set)(list.get(), at, element);
    }
    return Keep(std::move(list));
}

void* Reader::ReadSpan(int index, const SpanType& type) {
    if (!type.element->value.copy) Fail("a {} cannot be copied", type.element->name);
    const std::size_t length = LengthAt(L, index);
    const auto row = std::make_shared<Row>(*type.element, length);
    Keep(row);
    for (std::size_t at = 0; at < length; ++at) {
        lua_geti(L, index, static_cast<lua_Integer>(at) + 1);
        row->Append(ReadPart(*type.element, fmt::format("element {}", at + 1)));
    }
    void* span = Default(type);
    type.set(span, row->At(0), length);
    return span;
}

/// The table's own order changes from run to run, so the keys go in sorted.
void* Reader::ReadMap(int index, const MapType& type) {
    if (!type.set) Fail("a {} cannot be copied", type.name);
    Box map = type.New();
    PushSortedKeys(L, index);
    for (lua_Integer at = 1; lua_rawgeti(L, -1, at) != LUA_TNIL; ++at) {
        lua_pushvalue(L, -1);
        lua_rawget(L, index);
        const void* value = ReadPart(type.element ? *type.element : *type.key, "a value");
        const void* key = type.element ? Read(-1, *type.key) : value;
        type.set(map.get(), key, value);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return Keep(std::move(map));
}

void* Reader::ReadDelegate(int index, const DelegateType& type) {
    void* delegate = Default(type);
    if (lua_isnoneornil(L, index)) return delegate;
    if (!Interpreter::Of(L).declared.delegateTypes.contains(TypeId(*type.native))) {
        Fail("the delegate kind {} is not registered; none is before \"Init\"", type.name);
    }
    type.set(delegate, ModuleFunction::At(L, index));
    return delegate;
}

void* Reader::ReadStruct(int index, const Class& type) {
    if (lua_isfunction(L, index)) return Keep(std::make_shared<Routine>(RoutineOf(L, index, 0)));
    if (lua_type(L, index) == LUA_TNUMBER) {
        const Operation& constructor = *ConversionFromNumber(L, index, type);
        void* number = Read(index, *constructor.Parameters()[0].type);
        return Keep(constructor.Construct(&number, 1));
    }
    Box value = type.New();
    FillFields(index, type, value.get());
    return Keep(std::move(value));
}

/// By name, or by position in the order of the declarations.
void Reader::FillFields(int index, const Class& type, void* value) {
    std::vector<const char*> names;
    for (const Field& field : type.fields) {
        if (!field.IsStatic()) names.push_back(field.name);
    }
    for (lua_pushnil(L); lua_next(L, index);) {
        const auto position = static_cast<std::size_t>(lua_isinteger(L, -2) ? lua_tointeger(L, -2) : 0);
        if (position > names.size()) Fail("{} has only {} fields", type.name, names.size());
        const std::string_view name = position > 0 ? names[position - 1] : TextAt(L, -2);
        const auto [owner, field] = type.FindField(name);
        if (!field || field->IsStatic() || field->readOnly || !field->type->value.assign) {
            Fail("{} has no field '{}' to set", type.name, name);
        }
        const void* part = ReadPart(*field->type, fmt::format("field '{}'", name));
        field->type->value.assign(field->Address(type.Upcast(value, *owner)), part);
    }
}

Any AnyAt(lua_State* L, int index) {
    if (const auto type = TypeAt(L, index)) return type->id;
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return lua_toboolean(L, index) != 0;
        case LUA_TSTRING: return TextAt(L, index);
        case LUA_TFUNCTION: return Ref<Object>(ModuleFunction::At(L, index));
        case LUA_TTABLE: return ShareModuleObject(L, index);
        case LUA_TNUMBER: {
            if (!lua_isinteger(L, index)) return lua_tonumber(L, index);
            const std::int64_t number = lua_tointeger(L, index);
            return std::in_range<int>(number) ? Any(static_cast<int>(number)) : Any(number);
        }
        default: break;
    }
    const Handle* handle = HandleAt(L, index);
    if (!handle) Fail("{} cannot be handed to the game", Describe(L, index));
    void* const value = handle->Get();
    if (handle->object) return Share(handle->object);
    const bool isShared = handle->type->kind == Kind::Class && handle->place.owner && !handle->place.locate;
    return isShared ? Any(*handle->type->native, ShareOf(*handle, value)) : ToAny(*handle->type, value);
}

}  // namespace lua
