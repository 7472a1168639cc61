"""Writes the reflection tables: one source file for each folder of headers, so that an edit recompiles few of them.

A declared type is described in the file of its own folder, any other (a list, a delegate, an instance of a template)
in the first file that needs it.
"""
import os
import re

from . import thunks
from .catalog import BUILTINS, BYTES, MOVE_ONLY, POINTERS, SCALARS, is_open, is_platform
from .cpp_types import ARRAY, FUNCTION, POINTER, VOID, CppType, spell
from .project import digest
from .slots import declarations, flag, members_of

DESCRIPTORS = {"Enum": "EnumType", "Struct": "Class", "Class": "Class", "Opaque": "Type", "Pointer": "PointerType",
               "Ref": "PointerType", "Weak": "PointerType", "Optional": "OptionalType", "List": "ListType",
               "Span": "SpanType", "Map": "MapType", "Set": "MapType", "Delegate": "DelegateType",
               "Signal": "SignalType"}
ANY = CppType("Any")
TEXT_CONSTANT = CppType("std::basic_string_view", (CppType("char"),), const=True)


def unit_name(header):
    return os.path.dirname(header).replace("/", "_")


def symbol_of(cpp_type):
    text = spell(cpp_type)
    return "type_" + "_".join(re.findall(r"[A-Za-z0-9]+", text.replace("::std::", "")))[:48] + "_" + digest(text)[:8]


def boolean(value):
    return "true" if value else "false"


class Unit:
    """One generated source file."""

    def __init__(self):
        self.includes, self.declarations = set(), set()
        self.lines, self.types, self.epilogue = [], [], []
        self.tables = {}

    def table(self, element, rows):
        """A span over constant rows. Equal tables are written once."""
        if not rows:
            return "{}"
        key = (element, *rows)
        if key not in self.tables:
            self.tables[key] = f"table{len(self.tables)}"
            self.lines.append(f"static constexpr {element} {self.tables[key]}[] = {{{', '.join(rows)}}};")
        return f"{{{self.tables[key]} + 0, {len(rows)}}}"

    def text(self):
        types = self.table("const Type*", [f"&{symbol}" for symbol in self.types])
        includes = sorted(self.includes | {'"platform/reflection/generated.h"'})
        return "\n".join(["// Written by tools/weave.", *(f"#include {each}" for each in includes),
                          "namespace reflection::woven {", *sorted(self.declarations), *self.lines,
                          f"static const Registration registration(std::span<const Type* const>{types});", "}",
                          *self.epilogue, ""])


class Bindings:
    def __init__(self, catalog, plan, unit_names, described):
        """`described` are the types that another tree's tables have already; it gains those of this one."""
        self.catalog, self.plan = catalog, plan
        self.units = {name: Unit() for name in unit_names}
        self.described = described
        self.pending = []
        self.opaque = {}  # The unit of each opaque type and whether it is held by value, known only at the end.
        self.skipped = []

    def describe_headers(self, headers):
        for name, header in sorted(headers.items(), key=lambda item: (not is_platform(item[0]), item[0])):
            if not is_open(name):
                continue
            unit = self.units[unit_name(name)]
            unit.includes.add(f'"{name}"')
            for declaration in header.enums + header.records:
                if declaration.hidden:
                    continue
                if not getattr(declaration, "is_template", False):
                    self.refer(unit, CppType(declaration.name))
                elif declaration.name in self.plan.classes and CppType(declaration.name) not in self.described:
                    self.describe_template(unit, declaration)
            for _, target in header.aliases:
                if target in self.catalog.aliases:
                    self.refer(unit, target)
            self.describe_pending()

    def describe_pending(self):
        while self.pending:
            unit, cpp_type = self.pending.pop(0)
            kind = self.catalog.kind(cpp_type)
            unit.includes |= self.catalog.headers_for(cpp_type)
            describe = getattr(self, f"describe_{DESCRIPTORS[kind].removesuffix('Type').lower()}")
            self.define(unit, cpp_type, describe(unit, cpp_type, f'"{self.catalog.name(cpp_type)}"'))

    def finish(self):
        self.describe_pending()
        for cpp_type, (unit, by_value) in self.opaque.items():
            name = f'"{self.catalog.name(cpp_type)}"'
            if by_value and self.catalog.is_complete(cpp_type):
                unit.includes |= self.catalog.headers_for(cpp_type)
                self.define(unit, cpp_type, f"describe::Opaque<{self.with_copyable(cpp_type)}>({name})")
            else:
                self.define(unit, cpp_type, f"{{Kind::Opaque, {name}, nullptr, {{}}}}")

    def define(self, unit, cpp_type, value):
        symbol, descriptor = symbol_of(cpp_type), DESCRIPTORS[self.catalog.kind(cpp_type)]
        unit.declarations.add(f"extern const {descriptor} {symbol};")
        unit.lines.append(f"constinit const {descriptor} {symbol} = {value};")
        unit.types.append(symbol)

    def refer(self, unit, cpp_type, by_value=True):
        """The address of a type's descriptor, which is queued to be written if it is new."""
        by_value = by_value and not cpp_type.is_reference
        cpp_type = cpp_type.bare
        if cpp_type in BUILTINS:
            return f"&BuiltinType(Kind::{BUILTINS[cpp_type][0]})"
        if cpp_type == BYTES:
            return "&BYTES_TYPE"
        kind = self.catalog.kind(cpp_type)
        if cpp_type not in self.described:
            self.described.add(cpp_type)
            if kind == "Opaque":
                self.opaque[cpp_type] = (unit, by_value)
            else:
                self.pending.append((self.home(cpp_type) or unit, cpp_type))
        elif by_value and self.opaque.get(cpp_type, (None, True))[1] is False:
            self.opaque[cpp_type] = (unit, True)
        unit.declarations.add(f"extern const {DESCRIPTORS[kind]} {symbol_of(cpp_type)};")
        return "&" + symbol_of(cpp_type)

    def home(self, cpp_type):
        declaration = self.catalog.enums.get(cpp_type.name) or self.catalog.records.get(cpp_type.name)
        return self.units.get(unit_name(declaration.header)) if declaration else None

    def with_copyable(self, cpp_type):
        return f"{spell(cpp_type)}, {boolean(self.catalog.copyable(cpp_type))}"

    def elements(self, unit, cpp_type):
        return [self.refer(unit, each) for each in self.catalog.elements(cpp_type)]

    def describe_enum(self, unit, cpp_type, name):
        enum = self.catalog.enums[cpp_type.name]
        values = unit.table("Enumerator", [f'{{"{key}", std::int64_t({value}LL)}}' for key, value in enum.values])
        return f"describe::Enum<{spell(cpp_type)}>({name}, {self.refer(unit, enum.underlying)}, {values})"

    def layout(self, cpp_type):
        """The type whose operations serve this one too. See describe::StandingFor."""
        kind, arguments = self.catalog.kind(cpp_type.bare), cpp_type.arguments
        if kind in POINTERS:
            return cpp_type._replace(arguments=(VOID,))
        if kind in ("List", "Map"):
            at = 0 if kind == "List" else 1
            return cpp_type._replace(arguments=(*arguments[:at], self.layout(arguments[at]), *arguments[at + 1:]))
        return cpp_type

    def describe_container(self, function, cpp_type, arguments):
        layout = f"describe::{function}<{spell(self.layout(cpp_type))}, {boolean(self.catalog.copyable(cpp_type))}>"
        return f"describe::StandingFor(typeid({spell(cpp_type)}), {layout}({', '.join(arguments)}))"

    def describe_pointer(self, unit, cpp_type, name):
        target = cpp_type.arguments[0]
        return (f"describe::StandingFor(typeid({spell(cpp_type)}), describe::Pointer<{spell(self.layout(cpp_type))}>("
                f"{name}, {self.refer(unit, target, by_value=False)}, {boolean(target.const)}))")

    def describe_optional(self, unit, cpp_type, name):
        return f"describe::Optional<{self.with_copyable(cpp_type)}>({name}, {self.elements(unit, cpp_type)[0]})"

    def describe_list(self, unit, cpp_type, name):
        return self.describe_container("List", cpp_type, [name, *self.elements(unit, cpp_type)])

    def describe_span(self, unit, cpp_type, name):
        return f"describe::Span<{spell(cpp_type)}>({name}, {self.elements(unit, cpp_type)[0]})"

    def describe_map(self, unit, cpp_type, name):
        key, element = (self.elements(unit, cpp_type) + ["nullptr"])[:2]
        return self.describe_container("Map", cpp_type, [name, key, element])

    def describe_delegate(self, unit, cpp_type, name):
        result, *types = self.catalog.elements(cpp_type)
        parameters = [self.parameter(unit, f"argument{index + 1}", each) for index, each in enumerate(types)]
        signature = self.signature(unit, result, parameters)
        return f"describe::DelegateOf<{spell(cpp_type)}, {symbol_of(cpp_type)}>({name}, {signature})"

    def describe_signal(self, unit, cpp_type, name):
        handler = self.refer(unit, CppType("Delegate", (CppType(FUNCTION, (VOID, *cpp_type.arguments)),)))
        arguments = ", ".join(thunks.argument(self.catalog, each, i) for i, each in enumerate(cpp_type.arguments))
        raising = f"[](const void* s, Arguments a) {{ (({spell(cpp_type)} const*)s)->Raise({arguments}); }}"
        return f"describe::SignalOf<{spell(cpp_type)}>({name}, {handler}, {raising})"

    def parameter(self, unit, name, cpp_type):
        return f'{{"{name}", {self.refer(unit, cpp_type)}, Passing::{self.catalog.passing(cpp_type)}}}'

    def signature(self, unit, result, parameters):
        passing = self.catalog.passing(result).replace("Out", "Reference")
        return f'{{{{"", {self.refer(unit, result)}, Passing::{passing}}}, {unit.table("Parameter", parameters)}}}'

    def describe_class(self, unit, cpp_type, name):
        record, symbol = self.catalog.record(cpp_type), symbol_of(cpp_type)
        alias = symbol.replace("type_", "class_", 1)
        unit.lines.append(f"using {alias} = {spell(cpp_type)};")
        bases = [f"{{{self.refer(unit, base)}, &describe::Upcast<{alias}, {spell(base)}>}}"
                 for base in self.described_bases(record.bases)]
        fields = [row for each in record.fields if (row := self.field(unit, alias, record, each))]
        operations = self.operations(unit, symbol, alias, self.members(cpp_type, record))
        return (f"describe::ClassOf<{alias}, Kind::{self.catalog.kind(cpp_type)}, "
                f"{boolean(self.catalog.copyable(cpp_type))}>({name}, {unit.table('BaseClass', bases)}, "
                f"{unit.table('Field', fields)}, {operations})")

    def describe_template(self, unit, record):
        """The template itself is a class that has nothing but slots, and the bases that do not depend on its
        arguments, so that the module reaches their static members, such as `FindOfType`, through its name. It has no
        instances to cast."""
        self.described.add(CppType(record.name))
        symbol = symbol_of(CppType(record.name))
        unit.declarations.add(f"extern const Class {symbol};")
        independent = [base for base in record.bases if not self.catalog.fault(base)]
        bases = [f"{{{self.refer(unit, base)}, nullptr}}" for base in self.described_bases(independent)]
        operations = self.operations(unit, symbol, None, self.plan.classes[record.name])
        unit.lines.append(f'constinit const Class {symbol} = {{{{Kind::Class, "{record.name.replace("::", ".")}", '
                          f"nullptr, {{}}}}, {unit.table('BaseClass', bases)}, {{}}, {operations}, nullptr, nullptr, "
                          "false};")
        unit.types.append(symbol)

    def described_bases(self, bases):
        """A base that the module does not get is stood in for by its own bases."""
        for base in bases:
            if self.catalog.kind(base) in ("Class", "Struct"):
                yield base
            elif hidden := self.catalog.record(base):
                yield from self.described_bases(hidden.bases)

    def skip(self, record, member_name, reason):
        self.skipped.append(f"{record.name.replace('::', '.')}.{member_name}\tnot bound: {reason}")

    def members(self, cpp_type, record):
        if record.name in self.plan.classes and not record.is_template:
            return self.plan.classes[record.name]
        members = []
        for member in members_of(self.catalog, record, self.catalog.functions.get(cpp_type, ())):
            operation = member.operation
            if is_platform(record.header) and not operation.public:
                continue
            if fault := "it is generic" if operation.generic else self.catalog.operation_fault(operation):
                if not record.is_template:
                    self.skip(record, operation.name, fault)
            else:
                members.append(member)
        return members

    def field(self, unit, alias, record, field):
        if is_platform(record.header) and not field.public:
            return None
        cpp_type = field.type
        if field.constant and cpp_type.name in (POINTER, ARRAY) and cpp_type.arguments[0].name == "char":
            cpp_type = TEXT_CONSTANT
        if cpp_type.name == ARRAY and len(cpp_type.arguments) == 2:
            element, length = cpp_type.arguments
            cpp_type = CppType("std::array", (element.bare, length), element.const)
        if cpp_type.name == "std::atomic" and self.catalog.kind(cpp_type.arguments[0]) != "Opaque":
            cpp_type = cpp_type.arguments[0]
        if cpp_type.is_reference or self.catalog.fault(cpp_type) or not self.catalog.is_complete(cpp_type) or \
                any(MOVE_ONLY.match(part.name) for part in cpp_type.walk()):
            if not record.is_template:
                self.skip(record, field.name, "a field of this type cannot be carried")
            return None
        if not field.static:
            place = f"__builtin_offsetof({alias}, {field.name}), nullptr"
        elif field.constant and (cpp_type is TEXT_CONSTANT or self.catalog.kind(cpp_type.bare) in SCALARS):
            unit.lines.append(f"static {spell(cpp_type)} {alias}_{field.name} = {alias}::{field.name};")
            place = f"0, &{alias}_{field.name}"
        else:
            place = f"0, &{alias}::{field.name}"
        return f'{{"{field.name}", {self.refer(unit, cpp_type)}, {boolean(cpp_type.const)}, {place}}}'

    def operations(self, unit, owner, alias, members):
        members = [member for member in members if member.callable or member.symbol]
        if not members:
            return "{}"
        table = owner.replace("type_", "operations_", 1)
        rows = [self.operation(unit, owner, alias, member, f"{table}_{index}") for index, member in enumerate(members)]
        unit.declarations.update(declarations(member.symbol) for member in members if member.symbol)
        unit.lines.append(f"static constexpr Operation {table}[] = {{\n    " + ",\n    ".join(rows) + "};")
        for index, member in enumerate(members):
            if member.symbol:
                unit.lines += [f"constinit SlotFlag {flag(member.symbol)};",
                               f'constinit Slot {member.symbol}("{member.slot_name}", {table} + {index}, '
                               f"SlotForm::{'List' if member.list_form else 'Plain'}, {flag(member.symbol)});"]
        return f"{{{table} + 0, {len(rows)}}}"

    def operation(self, unit, owner, alias, member, symbol):
        operation = member.operation
        generic = operation.generic or alias is None
        role = "Constructor" if operation.is_constructor else "Static" if operation.static else "Instance"
        parameters = [f'{{"self", &{owner}, Passing::{"Const" * operation.const}Reference}}'] * (not operation.static)
        for index, each in enumerate(operation.parameters):
            name = each.name or f"argument{index + 1}"
            parameters.append(self.parameter(unit, name, _erased(each.type) if generic else each.type))
        signature = self.signature(unit, _erased(operation.result) if generic else operation.result, parameters)
        thunk, own = ("nullptr", "nullptr") if generic else self.thunks(unit, alias, member, symbol)
        return (f'{{"{operation.name}", &{owner}, Operation::Role::{role}, {signature}, {thunks.required(operation)}, '
                f"{thunk}, {own}, {'&' + member.symbol if member.symbol else 'nullptr'}}}")

    def thunks(self, unit, alias, member, symbol):
        """The expressions for an operation's thunk and for that of its own body."""
        operation, record = member.operation, member.record
        if operation.is_implicit:
            return f"describe::ImplicitConstructor<{alias}>()", "nullptr"
        if operation.is_constructor and record.abstract:
            return "nullptr", "nullptr"
        unit.includes.update({f'"{operation.header}"'}, self.catalog.headers_for(operation.result),
                             *(self.catalog.headers_for(each.type) for each in operation.parameters))
        define = thunks.define_if_valid if record.is_template or operation.is_constructor else thunks.define
        made = [define(self.catalog, symbol, alias, operation)]
        if operation.virtual and not operation.pure:
            made.append(define(self.catalog, symbol + "_own", alias, operation, own_body=True))
        unit.lines += [definition for definition, _ in made]
        return ([expression for _, expression in made] + ["nullptr"])[:2]


def _erased(cpp_type):
    """A generic operation's real types are known only when it is called."""
    if cpp_type == VOID:
        return cpp_type
    if cpp_type.is_reference:
        return CppType(cpp_type.name, (ANY._replace(const=cpp_type.arguments[0].const),))
    return ANY
