"""Spells the small functions through which the registry calls an operation. See reflection::Thunk."""
from .cpp_types import RVALUE, VOID, spell

HEAD = "(Arguments a, std::size_t n, void* r)"


def argument(catalog, cpp_type, index):
    """The expression that passes `a[index]` to a parameter of this type."""
    bare = spell(cpp_type.bare)
    if cpp_type.name == RVALUE or not (cpp_type.is_reference or catalog.copyable(cpp_type)):
        moved = f"({bare}&&)*({bare}*)a[{index}]"
        return f"({bare})*({bare}*)a[{index}]" if catalog.copyable(cpp_type) else moved
    if cpp_type.is_reference:
        return f"*({spell(cpp_type.arguments[0])}*)a[{index}]"
    if catalog.kind(cpp_type.bare) in ("Opaque", "Class"):
        return f"describe::Pass<{bare}>(a[{index}])"
    return f"*({bare} const*)a[{index}]"


def required(operation):
    return sum(not parameter.has_default for parameter in operation.parameters) + (not operation.static)


def calls(catalog, owner, operation, own_body=False):
    """By argument count, the expression that calls the operation of the class named `owner`."""
    first = 0 if operation.static else 1
    arguments = [argument(catalog, each.type, first + index) for index, each in enumerate(operation.parameters)]
    if operation.is_constructor:
        callee = f"::new (a[0]) {owner}"
    elif operation.scope is not None:
        # Only a lookup by its arguments finds an operator that is a friend.
        callee = operation.name if operation.name.startswith("operator") else f"::{operation.scope}{operation.name}"
    elif operation.static:
        callee = f"{owner}::{operation.name}"
    else:
        is_conversion = operation.name.startswith("operator ")
        name = f"operator {spell(operation.result)}" if is_conversion else operation.name
        callee = f"(({owner}{' const' * operation.const}*)a[0])->{(owner + '::') * own_body}{name}"
    return {count: f"{callee}({', '.join(arguments[:count - first])})"
            for count in range(required(operation), first + len(arguments) + 1)}


def body(operation, by_count):
    result = operation.result
    if result == VOID:
        statement = "{};"
    elif result.is_reference:
        statement = "*(const void**)r = &{};"
    else:
        statement = f"::new (r) ({spell(result.bare)})({{}});"
    *shorter, full = by_count
    return "{ " + "".join(f"if (n == {count}) {statement.format(by_count[count])} else " for count in shorter) + \
        statement.format(by_count[full]) + " }"


def define(catalog, symbol, owner, operation, own_body=False):
    """The definition of a thunk, and the expression for it."""
    return f"static void {symbol}{HEAD} {body(operation, calls(catalog, owner, operation, own_body))}", symbol


def define_if_valid(catalog, symbol, owner, operation, own_body=False):
    """The same for a member of a template, whose constraints this instance may not meet: the thunk is then null."""
    by_count = calls(catalog, "C", operation, own_body)
    return (f"template <class C> static constexpr Thunk {symbol}() {{ "
            f"if constexpr (requires(Arguments a) {{ {by_count[max(by_count)]}; }}) "
            f"return []{HEAD} {body(operation, by_count)}; else return nullptr; }}", f"{symbol}<{owner}>()")
