/*
 * Gives game values their Lua operators, comparisons and text. The arithmetic entry points gather
 * operations by their C++ operator name from the types of the operands and leave the choice among
 * them to CallOperations. Comparisons fall back on the type's own ordering where no operator
 * suits. Equality and text also answer for a value that can no longer be found.
 */
#include "platform/backends/lua/operators.h"

#include "platform/backends/lua/from_lua.h"
#include "platform/backends/lua/operations.h"
#include "platform/backends/lua/to_lua.h"

namespace lua {
namespace {

using reflection::Operation;

/// The operations of that name which the operands' types have, and which suit them.
std::vector<const Operation*> FindForOperands(lua_State* L, const char* name) {
    std::vector<const Operation*> found;
    // Both operands are searched, so 2 * v finds an operator that v's type declares. Two operands
    // of one type add its operations twice, which BestOverload does not take for a rival.
    for (int index = 1; index <= lua_gettop(L); ++index) {
        const Handle* handle = HandleAt(L, index);
        if (!handle || !handle->type->IsClassOrStruct()) continue;
        for (const Operation* operation : handle->type->As<Class>().FindOperations(name)) {
            if (operation->thunk) found.push_back(operation);
        }
    }
    // An empty result tells callers that the operation does not apply, whether none was found or
    // none suits.
    if (!AnySuits(L, found)) found.clear();
    return found;
}

[[noreturn]] void FailToApply(lua_State* L, const char* name) {
    Fail("there is no {} for {}{}", name, Describe(L, 1), lua_gettop(L) > 1 ? " and " + Describe(L, 2) : "");
}

int Apply(lua_State* L, const char* name) {
    const std::vector<const Operation*> overloads = FindForOperands(L, name);
    if (overloads.empty()) FailToApply(L, name);
    return CallOperations(L, overloads, false);
}

/// Without the operator itself, it goes by the type's order.
int Compare(lua_State* L, const char* name, bool orEqual) {
    if (const auto overloads = FindForOperands(L, name); !overloads.empty()) return CallOperations(L, overloads, false);

    const Type& type = *(HandleAt(L, 1) ? HandleAt(L, 1) : HandleAt(L, 2))->type;
    if (!type.value.less || !CostOf(L, 1, type) || !CostOf(L, 2, type)) FailToApply(L, name);
    Reader reader(L);
    const void* left = reader.Read(1, type);
    const void* right = reader.Read(2, type);
    // a <= b is computed as not b < a, which holds for equal values: less(3, 3) is false, so 3 <=
    // 3 is true.
    lua_pushboolean(L, orEqual ? !type.value.less(right, left) : type.value.less(left, right));
    return 1;
}

std::string FieldsToText(lua_State* L, const Class& type) {
    std::string text;
    for (const reflection::Field& field : type.fields) {
        if (field.IsStatic()) continue;
        lua_getfield(L, 1, field.name);
        text += fmt::format("{}{} = {}", text.empty() ? "" : ", ", field.name, luaL_tolstring(L, -1, nullptr));
        // Pops the field's value and the text that luaL_tolstring pushed on top of it.
        lua_pop(L, 2);
    }
    return fmt::format("{}{{{}}}", type.name, text);
}

}  // namespace

int Add(lua_State* L) {
    return Apply(L, "operator+");
}

int Subtract(lua_State* L) {
    return Apply(L, "operator-");
}

int Multiply(lua_State* L) {
    return Apply(L, "operator*");
}

int Divide(lua_State* L) {
    return Apply(L, "operator/");
}

// Shares the name 'operator-' with Subtract; the number of operands on the stack tells the two
// apart.
int Negate(lua_State* L) {
    lua_settop(L, 1);  // Lua gives the operand twice.
    return Apply(L, "operator-");
}

int IsEqual(lua_State* L) {
    const Handle* left = HandleAt(L, 1);
    const Handle* right = HandleAt(L, 2);
    const bool comparable = left && right && left->type == right->type;
    // A value that cannot be found leaves null here, and null makes the result false even against
    // another one that is gone.
    const void* a = comparable ? left->Find() : nullptr;
    const void* b = comparable ? right->Find() : nullptr;
    const auto equal = comparable ? left->type->value.equal : nullptr;
    lua_pushboolean(L, a && b && (equal ? equal(a, b) : a == b));
    return 1;
}

int IsLess(lua_State* L) {
    return Compare(L, "operator<", false);
}

int IsLessOrEqual(lua_State* L) {
    return Compare(L, "operator<=", true);
}

int Concatenate(lua_State* L) {
    luaL_tolstring(L, 1, nullptr);
    luaL_tolstring(L, 2, nullptr);
    lua_concat(L, 2);
    return 1;
}

int HandleToText(lua_State* L) {
    const Handle& handle = *HandleAt(L, 1);
    const Type& type = *handle.type;
    const void* value = handle.Find();
    // Comes first because the branches below read the value.
    if (!value) {
        PushText(L, fmt::format("{} (gone)", type.name));
    } else if (const auto overloads = FindForOperands(L, "ToString"); !overloads.empty()) {
        return CallOperations(L, overloads, false);
    } else if (type.kind == Kind::UInt64) {
        // Lua's own integers are signed and would show the upper half of the range as negative.
        PushText(L, std::to_string(*static_cast<const std::uint64_t*>(value)));
    } else if (PushIfPlain(L, type, value)) {
        luaL_tolstring(L, -1, nullptr);
    } else {
        PushText(L, type.kind == Kind::Struct ? FieldsToText(L, type.As<Class>()) : type.name);
    }
    return 1;
}

}  // namespace lua
