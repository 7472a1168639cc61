/*
 * Calls game operations, delegates and signals with the Lua stack as their arguments. A Shape
 * tells which parameters the caller supplies and from which slot; BestOverload compares the
 * shapes' costs, and ConvertedArguments turns the slots into pointers. CallOne then runs the
 * operation inside CallGame and pushes the result followed by the out values. The converted
 * arguments have to live until that is done, because the pushing reads them again. A result that
 * refers to game memory goes through PushResult, which decides between sharing, copying and a
 * handle that finds its target again.
 */
#include "platform/backends/lua/operations.h"

#include <algorithm>

#include "platform/backends/lua/containers.h"
#include "platform/backends/lua/from_lua.h"
#include "platform/backends/lua/interpreter.h"
#include "platform/backends/lua/module_class.h"
#include "platform/backends/lua/pins.h"
#include "platform/backends/lua/scalars.h"
#include "platform/backends/lua/to_lua.h"
#include "platform/script/script_call.h"
#include "platform/text/number_text.h"

namespace lua {
namespace {

using namespace reflection;
using Role = Operation::Role;

bool IsContainer(const Type& type) {
    return type.kind == Kind::List || type.kind == Kind::Map || type.kind == Kind::Set;
}

/// A static operation of a struct, such as `Dot`, that can be called on its first argument.
bool StartsWithOwnStruct(const Operation& operation) {
    const auto parameters = operation.signature.parameters;
    return operation.owner->kind == Kind::Struct && !parameters.empty() && parameters[0].type == operation.owner;
}

/// What a call has to supply, and where on the stack that starts.
struct Shape {
    std::span<const Parameter> parameters;
    std::size_t required;
    int first;

    Shape(const Signature& signature, int firstIndex)
        : parameters(signature.parameters), required(parameters.size()), first(firstIndex) {}

    // A static operation called on an instance starts at slot 2 and so skips that instance, unless
    // the operation takes its own struct first; everything else starts at 1.
    Shape(const Operation& operation, bool onInstance)
        : Shape(operation.signature,
                operation.role == Role::Static && onInstance && !StartsWithOwnStruct(operation) ? 2 : 1) {
        required = operation.required;
        // A constructor's signature begins with the object to be built, which the caller does not
        // supply. Dropping it from both counts turns 3 parameters with 2 required into 2 with 1.
        if (operation.role != Role::Constructor) return;
        parameters = parameters.subspan(1);
        --required;
    }

    // Starting at slot 2 on an empty stack would give -1, which as std::size_t is huge; the
    // maximum makes it 0.
    std::size_t Given(lua_State* L) const { return static_cast<std::size_t>(std::max(lua_gettop(L) - first + 1, 0)); }
    int IndexOf(std::size_t position) const { return first + static_cast<int>(position); }

    /// Out parameters at the end may be left out.
    bool Takes(std::size_t given) const {
        if (given >= required) return given <= parameters.size();
        // With parameters a, b, out c, all required, 2 given leaves c, which is fine; 1 given
        // leaves b and c, and b fails. More arguments than parameters are refused above.
        return std::ranges::all_of(parameters.subspan(given, required - given),
                                   [](const Parameter& parameter) { return parameter.passing == Passing::Out; });
    }

    // The sum of the conversion costs, lowest best; no value means that the count or an argument
    // does not fit. A nil for an out parameter costs nothing, as it stands for one left out.
    Cost TotalCost(lua_State* L) const {
        const std::size_t given = Given(L);
        if (!Takes(given)) return std::nullopt;
        int total = 0;
        for (std::size_t at = 0; at < given; ++at) {
            if (parameters[at].passing == Passing::Out && lua_isnil(L, IndexOf(at))) continue;
            const Cost cost = CostOf(L, IndexOf(at), *parameters[at].type);
            if (!cost) return std::nullopt;
            total += *cost;
        }
        return total;
    }

    /// Settles a tie, lowest first. An operation should be as const as its instance, and static only on a type.
    int Rank(lua_State* L, bool onInstance) const {
        // Without self, 2 ranks behind both results for an instance operation and -1 ahead of
        // them.
        if (!IsInstance(0)) return onInstance ? 2 : -1;
        const Handle* instance = HandleAt(L, first);
        // For a writable instance the const overload compares true with false and gets 1, the
        // other gets 0; a read-only instance turns this round. What is not a handle counts as
        // writable.
        return (parameters[0].passing == Passing::ConstReference) == (instance && instance->place.readOnly) ? 0 : 1;
    }

    bool IsInstance(std::size_t position) const {
        return position == 0 && !parameters.empty() && parameters[0].name == std::string_view("self");
    }
};

std::string ParameterList(std::span<const Parameter> parameters) {
    std::string list;
    for (const Parameter& parameter : parameters) {
        list += fmt::format("{}{} {}", list.empty() ? "" : ", ", parameter.type->name, parameter.name);
    }
    return "(" + list + ")";
}

std::string ArgumentList(lua_State* L) {
    std::string list;
    for (int index = 1; index <= lua_gettop(L); ++index) {
        list += (index > 1 ? ", " : "") + Describe(L, index);
    }
    return "(" + list + ")";
}

/// The arguments of one call, converted. `name` gives what an error calls the callee.
class ConvertedArguments {
public:
    template <class Name>
    ConvertedArguments(lua_State* state, const Shape& shape, Name name)
        : L(state), m_shape(shape), m_given(shape.Given(L)), m_reader(L) {
        // Tested before the count, so that a call with '.' in place of ':' is told so: its first
        // argument sits where the instance belongs.
        if (shape.IsInstance(0) && !CostOf(L, shape.first, *shape.parameters[0].type)) {
            Fail("{} cannot be called on {}. Call it with ':'", name(), Describe(L, shape.first));
        }
        if (!shape.Takes(m_given)) {
            Fail("{} takes {}, not {}", name(), ParameterList(shape.parameters), ArgumentList(L));
        }
        m_values.reserve(shape.parameters.size());
        // Goes past the given arguments to cover out parameters left out at the end. Optional ones
        // not given get no entry, so there can be fewer values than parameters and the call needs
        // the count too.
        for (std::size_t at = 0; at < std::max(m_given, shape.required); ++at) {
            try {
                m_values.push_back(Convert(at));
            } catch (const ScriptError& error) {
                Fail("{}, parameter '{}': {}", name(), shape.parameters[at].name, error.what());
            }
        }
    }

    const std::vector<void*>& Values() const { return m_values; }

    /// Pushes the out values, and writes back into the tables that stood in for lists and maps.
    int PushOutValues() const {
        int pushed = 0;
        for (std::size_t at = 0; at < m_values.size(); ++at) {
            const Parameter& parameter = m_shape.parameters[at];
            const int index = m_shape.IndexOf(at);
            if (parameter.passing == Passing::Out && !m_shape.IsInstance(at)) {
                PushCopy(L, *parameter.type, m_values[at]);
                ++pushed;
            } else if (parameter.passing == Passing::Reference && IsContainer(*parameter.type) &&
                       lua_istable(L, index) && !ClassOfObjectAt(L, index)) {
                // A plain table was converted into a container of its own, so changes made by the
                // call would be lost without this. Objects of module classes are tables as well
                // and are left alone.
                RefillTable(L, index, *parameter.type, m_values[at]);
            }
        }
        return pushed;
    }

private:
    void* Convert(std::size_t at) {
        const Parameter& parameter = m_shape.parameters[at];
        const Type& type = *parameter.type;
        const int index = m_shape.IndexOf(at);
        const bool isOut = parameter.passing == Passing::Out && !m_shape.IsInstance(at);
        if (isOut && (at >= m_given || lua_isnil(L, index))) return m_reader.Default(type);

        const Handle* handle = HandleAt(L, index);
        const bool isWritten = parameter.passing == Passing::Reference || parameter.passing == Passing::Out;
        if (handle && handle->place.readOnly && isWritten) {
            // Filling a copy leaves the read-only value as it was, and the module still gets the
            // new value among the results. A plain reference has no such way out, so the handle
            // itself is asked for write access.
            if (isOut) return m_reader.ReadCopy(index, type);
            handle->GetForWriting(L);
        }
        return m_reader.Read(index, type);
    }

    lua_State* L;
    Shape m_shape;
    std::size_t m_given;
    Reader m_reader;
    std::vector<void*> m_values;
};

/// Runs code of the game, which may call the module or wait for a thread that does.
template <class Function>
auto CallGame(lua_State* L, Function function) {
    // Noted before the call, so that the expiry which PushReferent takes afterwards belongs to the
    // time after this change.
    Interpreter::Of(L).NoteChange();
    // Lasts until the result is made. Meanwhile the passed function must leave the Lua state alone
    // or take the lock again, as ForwardTo does.
    const Unlocked unlocked;
    return function();
}

/// An operation that only looks its result up by a few plain values can be asked again, any number of times.
bool IsLookUp(const Operation& operation, std::size_t count) {
    const auto parameters = operation.signature.parameters.first(count);
    const bool isStatic = operation.role == Role::Static;
    // An instance operation has to take its instance as const, as repeating it must change
    // nothing; one that returns a list, map or set is accepted regardless.
    if (!isStatic && parameters[0].passing != Passing::ConstReference &&
        !IsContainer(*operation.signature.result.type)) {
        return false;
    }
    return std::ranges::all_of(parameters.subspan(isStatic ? 0 : 1), [](const Parameter& parameter) {
        return IsScalar(*parameter.type) || parameter.type->kind == Kind::String ||
               parameter.type->kind == Kind::TypeId;
    });
}

/// Finds a result again by calling the operation on `instance`, which is null for a static one.
Locator LookUpAgain(const Operation& operation, const Handle* instance, const std::vector<void*>& values) {
    // Copies, because the arguments' own storage does not outlast the call whereas the locator
    // runs later. The operation and the handle are captured by address and have to outlive it.
    std::vector<Box> keys;
    for (std::size_t at = instance ? 1 : 0; at < values.size(); ++at) {
        keys.push_back(operation.signature.parameters[at].type->Copy(values[at]));
    }
    return [&operation, instance, keys](void* holder) {
        std::vector<void*> arguments;
        if (instance) arguments.push_back(instance->type->As<Class>().Upcast(holder, *operation.owner));
        if (instance && !arguments[0]) return arguments[0];
        for (const Box& key : keys) {
            arguments.push_back(key.get());
        }
        const Type& type = *operation.signature.result.type;
        const Unlocked unlocked;
        const Box result = operation.Call(arguments.data(), arguments.size());
        // Apart from pointers, results by value do not come here, as PushResult has already handed
        // them over. The address therefore belongs to what the result refers to, not to the Box
        // that ends here.
        return type.kind == Kind::Pointer ? type.As<PointerType>().get(result.get()).get() : result.get();
    };
}

/// A result that points into the game's memory, whose owner the signature does not tell.
void PushReferent(lua_State* L, const Operation& operation, const std::vector<void*>& values, const Type& type,
                  void* referent, bool isConst) {
    const Handle* instance = operation.role == Role::Instance ? GamePartAt(L, 1) : nullptr;
    const auto whole = reinterpret_cast<std::uintptr_t>(instance ? instance->Find() : nullptr);
    // Being unsigned, it lets one comparison check both ends: with the instance at 1000 and a size
    // of 64, a referent at 1016 gives 16 and lies inside, while one at 990 wraps to a huge number.
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(referent) - whole;

    Place place = {.holder = instance ? 1 : 0, .readOnly = isConst};
    if (whole && offset < instance->type->value.size) {
        if (offset == 0 && instance->type == &type) return lua_pushvalue(L, 1);
        // The offset is applied to wherever the holder is found at the time, so the handle follows
        // an instance that moves.
        place.locate = [offset](void* holder) { return static_cast<std::byte*>(holder) + offset; };
    } else if ((instance || operation.role == Role::Static) && IsLookUp(operation, values.size())) {
        place.locate = LookUpAgain(operation, instance, values);
    } else if (isConst && type.value.copy) {
        return PushCopy(L, type, referent);
    } else {
        // Nothing can find this again, so it is good until the next change; replacing the whole
        // place also drops the holder.
        place = {.expired = Interpreter::Of(L).UntilNextChange(), .readOnly = isConst};
    }
    PushValue(L, type, referent, place);
}

/// Whether the module gets the same from a reference to this value as from a copy, or from a share.
bool StandsAlone(const Type& type, void* value) {
    const Object* object = ObjectIn(type, value);
    if (object) return !object->Whole()->Lifetime().expired();
    // The comparison relies on the order in which Kind is declared: whatever comes before Struct
    // counts as plain, so a new kind has to be put on the proper side.
    return type.kind < Kind::Struct || type.kind == Kind::Ref || type.kind == Kind::Weak || type.kind == Kind::Delegate;
}

void PushResult(lua_State* L, const Operation& operation, const std::vector<void*>& values, Box result) {
    const Parameter& declared = operation.signature.result;
    const Type* type = declared.type;
    void* referent = result.get();
    bool isConst = declared.passing == Passing::ConstReference;
    // A pointer result is unwrapped first: from here on type, address and constness are those of
    // its target, and null becomes nil.
    if (type->kind == Kind::Pointer) {
        const PointerType& pointer = type->As<PointerType>();
        std::tie(type, referent, isConst) = std::tuple(pointer.target, pointer.get(referent).get(), pointer.toConst);
        if (!referent) return lua_pushnil(L);
    } else if (declared.passing == Passing::Value) {
        return PushOwned(L, *type, std::move(result));
    }
    if (StandsAlone(*type, referent)) return PushValue(L, *type, referent, {});
    // A snapshot, which will not follow later changes in the game. The order matters, since a
    // value that can be shared must already have been taken by the line above.
    if (isConst && type->kind == Kind::Struct && type->value.copy) return PushCopy(L, *type, referent);
    PushReferent(L, operation, values, *type, referent, isConst);
}

int CallOne(lua_State* L, const Operation& operation, bool onInstance, bool ownBody) {
    const ConvertedArguments arguments(L, Shape(operation, onInstance), [&] { return operation.FullName(); });
    const std::vector<void*>& values = arguments.Values();
    Box result = CallGame(L, [&] {
        if (operation.role == Role::Constructor) return operation.Construct(values.data(), values.size());
        return ownBody ? operation.CallOwn(values.data(), values.size()) : operation.Call(values.data(), values.size());
    });

    const int top = lua_gettop(L);
    if (operation.role == Role::Constructor) {
        PushOwned(L, *operation.owner, std::move(result));
    } else if (operation.signature.result.type->kind != Kind::Void) {
        PushResult(L, operation, values, std::move(result));
    }
    arguments.PushOutValues();
    return lua_gettop(L) - top;
}

/// The arguments of an operation that takes a `ScriptCall`: the stack of the call that is under way.
class RawCall final : public ScriptCall {
public:
    explicit RawCall(lua_State* state) : L(state) {}

    void ForwardTo(const Operation& operation) override {
        const Locked lock;
        // With onInstance true a static operation skips slot 1, so an empty stack needs nil to
        // fill that slot.
        if (lua_gettop(L) == 0) lua_pushnil(L);
        if (!Shape(operation, true).TotalCost(L)) SpreadArray();
        try {
            results = CallOne(L, operation, true, true);
        } catch (const std::exception& error) {
            Fail("{}{}", ModuleLocation(L), error.what());
        }
    }

    int results = 0;

private:
    void SpreadArray() {
        constexpr int ARRAY = 2;
        // Applies when a single plain table follows the instance: object, {5, 6} grows to object,
        // {5, 6}, 5, 6, and removing slot 2 leaves object, 5, 6.
        if (lua_gettop(L) != ARRAY || !lua_istable(L, ARRAY) || ClassOfObjectAt(L, ARRAY)) return;
        const auto count = static_cast<int>(lua_rawlen(L, ARRAY));
        luaL_checkstack(L, count + LUA_MINSTACK, nullptr);
        for (int at = 1; at <= count; ++at) {
            lua_rawgeti(L, ARRAY, at);
        }
        lua_remove(L, ARRAY);
    }

    lua_State* L;
};

bool TakesRawCall(const Operation& operation) {
    const auto parameters = operation.Parameters();
    return operation.role == Role::Instance && parameters.size() == 1 &&
           parameters[0].type->name == std::string_view("ScriptCall");
}

int CallWithRawArguments(lua_State* L, const Operation& operation) {
    if (lua_gettop(L) == 0 || !CostOf(L, 1, *operation.owner)) Fail("call {} with ':'", operation.FullName());
    Reader reader(L);
    RawCall call(L);
    // The cast comes before the conversion to void*, since the receiver will read the address as a
    // ScriptCall, not as a RawCall.
    void* const values[] = {reader.Read(1, *operation.owner), static_cast<ScriptCall*>(&call)};
    // Once the instance is read it leaves the stack, so that ForwardTo finds just the arguments,
    // starting at 1.
    lua_remove(L, 1);
    CallGame(L, [&] { return operation.Call(values, std::size(values)); });
    return call.results;
}

/// Of the same types, but for the instance's own: a class's operation and the base's one that it hides.
bool SameParameters(const Shape& one, const Shape& other) {
    const auto rest = [](const Shape& shape) { return shape.parameters.subspan(shape.IsInstance(0) ? 1 : 0); };
    return std::ranges::equal(rest(one), rest(other),
                              [](const Parameter& a, const Parameter& b) { return a.type == b.type; });
}

/// The first of the best, so that a class's own operation hides that of its base. `rival` is set to another that
/// takes other parameters and suits as well, as an enumeration of another type does a plain number.
const Operation* BestOverload(lua_State* L, Overloads overloads, bool onInstance, const Operation** rival = nullptr) {
    const Operation* best = nullptr;
    std::pair<int, int> bestScore;
    for (const Operation* operation : overloads) {
        const Shape shape(*operation, onInstance);
        const Cost cost = shape.TotalCost(L);
        if (!cost) continue;
        const std::pair score(*cost, shape.Rank(L, onInstance));
        if (!best || score < bestScore) {
            std::tie(best, bestScore) = std::pair(operation, score);
            // The rival tied with the previous best, so a better one clears it: costs of 3, 3, 2
            // end with no rival.
            if (rival) *rival = nullptr;
        } else if (rival && !*rival && score == bestScore && !SameParameters(shape, Shape(*best, onInstance))) {
            *rival = operation;
        }
    }
    return best;
}

/// Where only one overload takes this many arguments, it can say best what is wrong with them.
const Operation& ChooseOverload(lua_State* L, Overloads overloads, bool onInstance) {
    if (overloads.size() == 1) return *overloads[0];
    const Operation* rival = nullptr;
    if (const Operation* best = BestOverload(L, overloads, onInstance, &rival)) {
        if (!rival) return *best;
        Fail("{} could be {} or {} for {}: give the arguments their types, as ETowerType(2) does",
             overloads[0]->FullName(), ParameterList(Shape(*best, onInstance).parameters),
             ParameterList(Shape(*rival, onInstance).parameters), ArgumentList(L));
    }

    std::vector<const Operation*> sameCount;
    std::string choices;
    for (const Operation* operation : overloads) {
        const Shape shape(*operation, onInstance);
        if (shape.Takes(shape.Given(L))) sameCount.push_back(operation);
        choices += "\n\t" + ParameterList(shape.parameters);
    }
    if (sameCount.size() == 1) return *sameCount[0];
    Fail("{} does not take {}. It takes:{}", overloads[0]->FullName(), ArgumentList(L), choices);
}

int CallBoundOperations(lua_State* L) {
    const auto* first = static_cast<const Operation* const*>(lua_touserdata(L, lua_upvalueindex(1)));
    const std::size_t count = lua_rawlen(L, lua_upvalueindex(1)) / sizeof *first;
    return CallOperations(L, {first, count}, lua_toboolean(L, lua_upvalueindex(2)));
}

/// A number that keeps its exact type when it is handed over as `Any`: `UInt32(5)`, `UInt64("18446744073709551615")`.
int ConstructScalar(lua_State* L, const Type& type) {
    if (type.kind == Kind::UInt64 && lua_type(L, 1) == LUA_TSTRING) {
        // Lua integers are signed, so the upper half of the range is carried as the same bits:
        // 18446744073709551615 is pushed as -1.
        lua_pushinteger(L, static_cast<lua_Integer>(ParseNumber<std::uint64_t>(TextAt(L, 1))));
    }
    Box number = Reader(L).ReadBoxed(lua_gettop(L), type);
    // Fetched beforehand, because the order in which arguments are evaluated is not fixed and the
    // move could empty number first.
    void* const address = number.get();
    PushHandle(L, type, address, {.owner = std::move(number), .readOnly = true});
    return 1;
}

/// From nothing, from one value that converts to the type, or from a struct's fields in their order.
int ConstructWithoutConstructor(lua_State* L, const Type& type) {
    const int given = lua_gettop(L);
    if (given == 0) {
        PushOwned(L, type, type.New());
        return 1;
    }
    if (type.kind == Kind::Struct && (given > 1 || !CostOf(L, 1, type))) {
        lua_createtable(L, given, 0);
        lua_insert(L, 1);
        // Each lua_rawseti pops the top, so it counts down: table, 7, 8, 9 stores 9 at 3, then 8
        // at 2, then 7 at 1, leaving the table in slot 1 for the reader.
        for (int at = given; at > 0; --at) {
            lua_rawseti(L, 1, at);
        }
    }
    PushOwned(L, type, Reader(L).ReadBoxed(1, type));
    return 1;
}

}  // namespace

void PushOperations(lua_State* L, Overloads overloads, bool onInstance) {
    // Copies the pointers, so the span may end after this; the operations themselves must outlive
    // the closure.
    std::ranges::copy(overloads, static_cast<const Operation**>(lua_newuserdatauv(L, overloads.size_bytes(), 0)));
    lua_pushboolean(L, onInstance);
    lua_pushcclosure(L, &Guarded<CallBoundOperations>, 2);
}

/// On a module object, a game operation is the base class's: through the adaptor it would come back to the module.
int CallOperations(lua_State* L, Overloads overloads, bool onInstance) {
    Interpreter::Of(L).ReleaseCollected();
    if (TakesRawCall(*overloads[0])) return CallWithRawArguments(L, *overloads[0]);
    const Operation& operation = ChooseOverload(L, overloads, onInstance);
    return CallOne(L, operation, onInstance, operation.role == Role::Instance && ClassOfObjectAt(L, 1));
}

bool AnySuits(lua_State* L, Overloads overloads) {
    return BestOverload(L, overloads, false) != nullptr;
}

int Construct(lua_State* L, const Type& type) {
    if (IsScalar(type)) return ConstructScalar(L, type);
    if (!type.IsClassOrStruct()) return ConstructWithoutConstructor(L, type);

    std::vector<const Operation*> constructors;
    for (const Operation& constructor : type.As<Class>().Constructors()) {
        if (constructor.thunk) constructors.push_back(&constructor);
    }
    if (type.kind == Kind::Struct && !AnySuits(L, constructors)) {
        // Also true of an empty list, so a struct without constructors is built from its fields.
        // Where neither condition holds, the constructors are tried below and report the mismatch.
        const bool hasOnlyDefault = std::ranges::all_of(
            constructors, [](const Operation* constructor) { return constructor->Parameters().empty(); });
        if (hasOnlyDefault || (lua_gettop(L) == 1 && CostOf(L, 1, type))) return ConstructWithoutConstructor(L, type);
    }
    // Structs without constructors have returned by now, so this stops classes, and keeps
    // CallOperations from reading overloads[0] of nothing.
    if (constructors.empty()) Fail("{} cannot be constructed", type.name);
    return CallOperations(L, constructors, false);
}

int CallDelegate(lua_State* L) {
    const Handle& handle = *HandleAt(L, 1);
    if (handle.type->kind != Kind::Delegate) Fail("a {} cannot be called", handle.type->name);
    const auto& type = handle.type->As<DelegateType>();
    const void* delegate = handle.Get();
    const ConvertedArguments arguments(L, Shape(type.signature, 2), [&] { return type.name; });
    Box result = CallGame(L, [&] { return type.Invoke(delegate, arguments.Values().data()); });

    const Parameter& declared = type.signature.result;
    if (declared.type->kind == Kind::Void) return arguments.PushOutValues();
    if (declared.passing == Passing::Value) {
        PushOwned(L, *declared.type, std::move(result));
    } else {
        // There is no locator for what a delegate returns by reference, so the module gets a copy.
        PushCopy(L, *declared.type, result.get());
    }
    return 1 + arguments.PushOutValues();
}

int RaiseSignal(lua_State* L) {
    const Handle& handle = *HandleAt(L, 1);
    const auto& type = handle.type->As<SignalType>();
    const ConvertedArguments arguments(L, Shape(type.handler->signature, 2), [&] { return type.name; });
    const void* signal = handle.Get();
    CallGame(L, [&] { type.raise(signal, arguments.Values().data()); });
    // A signal has no result of its own to push, so the count is that of the out values.
    return arguments.PushOutValues();
}

}  // namespace lua
