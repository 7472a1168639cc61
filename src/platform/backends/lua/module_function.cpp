/*
 * Lets the game hold and call Lua functions, as delegates or as methods of the module's classes.
 * Calls go through `Enter`, which puts the function at the bottom of the stack; `CallPlain` or
 * `CallWithList` then pushes the arguments, runs it, writes out values back to the caller's
 * storage and reads the result. `CallOn` first checks the argument count and puts the instance's
 * table above the function, where it becomes `self`. Delegates made from one function share one
 * `ModuleFunction`, found by the function's address in a map of weak references.
 */
#include "platform/backends/lua/module_function.h"

#include "platform/backends/lua/from_lua.h"
#include "platform/backends/lua/module_object.h"
#include "platform/backends/lua/to_lua.h"

namespace lua {
namespace {

using namespace reflection;

/// The function stays here for the length of a call, so that an error can tell where it is.
constexpr int FUNCTION = 1;

template <class Read>
auto ReadReturned(lua_State* L, const char* what, Read read) {
    try {
        return read();
    } catch (const ScriptError& error) {
        Fail("{}: the function's value for {}: {}", DescribeFunction(L, FUNCTION).place, what, error.what());
    }
}

Box ReadResult(lua_State* L, int index, const Type& type) {
    // Tested before the index is looked at: after a void call, that slot may hold an out value.
    if (type.kind == Kind::Void) return nullptr;
    // As in Lua's own conditions, nil counts as false.
    if (type.kind == Kind::Bool && lua_isnoneornil(L, index)) return type.New();
    return ReadReturned(L, "the result", [&] { return Reader(L).ReadBoxed(index, type); });
}

/// Nil leaves the caller's value as it is.
void WriteOut(lua_State* L, int index, const Parameter& parameter, void* argument) {
    if (lua_isnoneornil(L, index) || !parameter.type->value.assign) return;
    ReadReturned(L, parameter.name, [&] {
        Reader reader(L);
        parameter.type->value.assign(argument, reader.ReadToStore(index, *parameter.type));
    });
}

/// Calls the function, with what else is on the stack as its first arguments. Out values follow its result.
Box CallPlain(lua_State* L, const Signature& signature, Arguments arguments) {
    const std::size_t count = signature.parameters.size();
    luaL_checkstack(L, static_cast<int>(count) + LUA_MINSTACK, nullptr);
    lua_pushvalue(L, FUNCTION);
    // The copy goes below what is already there, so (function, self) becomes (function, function,
    // self) and the call consumes just the copy.
    lua_insert(L, FUNCTION + 1);
    Loan loan;
    int results = signature.result.type->kind == Kind::Void ? 0 : 1;
    // The slot before the first out value. With a result and one out value, the results are at 2
    // and 3 and this starts at 2; without a result it starts at 1.
    int index = FUNCTION + results;
    for (std::size_t at = 0; at < count; ++at) {
        loan.PushArgument(L, signature.parameters[at], arguments[at]);
        if (signature.parameters[at].passing == Passing::Out) ++results;
    }
    lua_call(L, lua_gettop(L) - FUNCTION - 1, results);

    for (std::size_t at = 0; at < count; ++at) {
        if (signature.parameters[at].passing == Passing::Out) {
            WriteOut(L, ++index, signature.parameters[at], arguments[at]);
        }
    }
    return ReadResult(L, FUNCTION + 1, *signature.result.type);
}

/// Calls the function with one table of all arguments, in which it leaves the out values.
Box CallWithList(lua_State* L, const Signature& signature, Arguments arguments) {
    // These slots hold only if nothing but the function is on the stack, so this form has no room
    // for an instance.
    constexpr int LIST = FUNCTION + 1, RESULT = LIST + 1;
    const auto count = static_cast<int>(signature.parameters.size());
    Loan loan;
    lua_createtable(L, count, 1);
    for (int at = 0; at < count; ++at) {
        loan.PushArgument(L, signature.parameters[at], arguments[at]);
        lua_rawseti(L, LIST, at + 1);
    }
    // Nil arguments leave holes in the table, so the function cannot rely on `#` for the count.
    lua_pushinteger(L, count);
    lua_setfield(L, LIST, "n");
    lua_pushvalue(L, FUNCTION);
    lua_pushvalue(L, LIST);
    lua_call(L, 1, 1);

    for (int at = 0; at < count; ++at) {
        if (signature.parameters[at].passing != Passing::Out) continue;
        lua_rawgeti(L, LIST, at + 1);
        WriteOut(L, RESULT + 1, signature.parameters[at], arguments[at]);
        lua_pop(L, 1);
    }
    return ReadResult(L, RESULT, *signature.result.type);
}

/// Runs `call` with the function on the stack. What it does not answer, the result type's default does.
template <class Call>
Box Enter(const Anchor& function, const Signature& signature, Call call) {
    Box result;
    function.Owner().Enter([&](lua_State* L) {
        function.Push(L);
        result = call(L);
    });
    const Type& type = *signature.result.type;
    return result || type.kind == Kind::Void ? std::move(result) : type.New();
}

}  // namespace

Ref<ModuleFunction> ModuleFunction::At(lua_State* L, int index) {
    auto& functions = Interpreter::Of(L).functions;
    const void* address = lua_topointer(L, index);
    Ref<ModuleFunction> function = functions[address].lock();
    // An expired entry is overwritten here, and the old object's destructor then leaves the new
    // one alone.
    if (!function) functions[address] = function = Make<ModuleFunction>(L, index);
    return function;
}

ModuleFunction::ModuleFunction(lua_State* L, int index) : m_function(L, index), m_address(lua_topointer(L, index)) {}

/// Another thread may have put a successor in its place already.
ModuleFunction::~ModuleFunction() {
    const Locked lock;
    auto& functions = m_function.Owner().functions;
    if (const auto entry = functions.find(m_address); entry != functions.end() && entry->second.expired()) {
        functions.erase(entry);
    }
}

Box ModuleFunction::Call(const Signature& signature, Arguments arguments) {
    return Enter(m_function, signature, [&](lua_State* L) { return CallPlain(L, signature, arguments); });
}

ModuleMethod::ModuleMethod(lua_State* L, int index, const std::string& className, std::string methodName)
    : m_function(L, index) {
    const FunctionInfo info = DescribeFunction(L, index);
    name = std::move(methodName);
    isStatic = !info.takesSelf;
    isVariadic = info.isVariadic;
    // `self` is not counted: `function(self, a, b)` takes 2.
    parameterCount = info.parameterCount - (isStatic ? 0 : 1);
    // Uses `name`, since `methodName` has been moved from.
    m_label = fmt::format("{}: {}.{}", info.place, className, name);
}

Box ModuleMethod::CallAsReplacement(const Signature& signature, Arguments arguments, SlotForm form) {
    const auto call = form == SlotForm::List ? &CallWithList : &CallPlain;
    // No instance is added and no count is checked here: the signature must list everything the
    // function gets.
    return Enter(m_function, signature, [&](lua_State* L) { return call(L, signature, arguments); });
}

void ModuleMethod::Invoke(ModuleObject* instance, std::span<const Any> arguments) {
    // Each argument travels as an `Any` by value, so `CallPlain` writes nothing back through the
    // pointers below; the void result drops what the function returns. The count check in `CallOn`
    // still applies.
    const std::vector<Parameter> parameters(arguments.size(), {"", &BuiltinType(Kind::Any), Passing::Value});
    std::vector<void*> values;
    for (const Any& argument : arguments) {
        values.push_back(const_cast<Any*>(&argument));
    }
    CallOn(instance, {{"", &BuiltinType(Kind::Void), Passing::Value}, parameters}, values.data());
}

Box ModuleMethod::CallOn(const ModuleObject* instance, const Signature& signature, Arguments arguments) const {
    const std::size_t count = signature.parameters.size();
    if (!Takes(count)) Fail("{} takes {} arguments, not {}", m_label, parameterCount, count);
    if (!isStatic && !instance) Fail("{} needs an instance", m_label);
    return Enter(m_function, signature, [&](lua_State* L) {
        // Without a table for the instance the function does not run, and `Enter` supplies the
        // default result.
        return isStatic || PushModuleObject(L, *instance) ? CallPlain(L, signature, arguments) : nullptr;
    });
}

}  // namespace lua
