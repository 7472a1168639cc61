"""All declared types together: what kind a type is, what it is called, and what an instance of a template holds."""
import dataclasses
import functools
import re

from .cpp_types import (ARRAY, FUNCTION, NESTED, POINTER, REFERENCE, RVALUE, UNREADABLE, VOID, CppType, is_literal,
                        parse, spell)
from .model import Field, Operation, Record

# By C++ type: the reflection::Kind, and the name that platform/reflection/type.cpp gives it.
BUILTINS = {parse(text): value for text, value in {
    "void": ("Void", "Void"), "bool": ("Bool", "Boolean"), "char": ("Char", "Char"), "signed char": ("Int8", "Int8"),
    "unsigned char": ("UInt8", "UInt8"), "short": ("Int16", "Int16"), "unsigned short": ("UInt16", "UInt16"),
    "int": ("Int32", "Int32"), "unsigned int": ("UInt32", "UInt32"), "long": ("Int64", "Int64"),
    "unsigned long": ("UInt64", "UInt64"), "long long": ("Int64", "Int64"), "unsigned long long": ("UInt64", "UInt64"),
    "char16_t": ("UInt16", "UInt16"), "char32_t": ("UInt32", "UInt32"), "float": ("Float", "Single"),
    "double": ("Double", "Double"), "std::basic_string<char>": ("String", "String"),
    "std::basic_string_view<char>": ("StringView", "StringView"),
    "std::span<const unsigned char>": ("ByteView", "ByteView"), "Any": ("Any", "Any"), "TypeId": ("TypeId", "TypeId"),
}.items()}
BYTES = parse("std::vector<unsigned char>")
OBJECT = CppType("Object")

# By template: the kind, and how many of its arguments are elements.
CONTAINERS = {
    "std::shared_ptr": ("Ref", 1), "std::weak_ptr": ("Weak", 1), "std::optional": ("Optional", 1),
    "std::vector": ("List", 1), "std::deque": ("List", 1), "std::list": ("List", 1), "std::array": ("List", 1),
    "std::span": ("Span", 1), "std::map": ("Map", 2), "std::unordered_map": ("Map", 2), "OrderedMap": ("Map", 2),
    "std::set": ("Set", 1), "std::unordered_set": ("Set", 1), "Delegate": ("Delegate", 1),
    "Signal": ("Signal", None), "Signal<>": ("Signal", None),
}
POINTERS = ("Pointer", "Ref", "Weak")
# These can be copied whatever they refer to.
HANDLES = {POINTER, "std::shared_ptr", "std::weak_ptr", "std::span", "Delegate", "Signal"}
SCALARS = {"Bool", "Char", "Int8", "UInt8", "Int16", "UInt16", "Int32", "UInt32", "Int64", "UInt64", "Float", "Double",
           "Enum"}
DEFAULT_ARGUMENTS = {"std::allocator", "std::less", "std::hash", "std::equal_to", "std::default_delete",
                     "std::char_traits", "18446744073709551615"}
MOVE_ONLY = re.compile(r"std::(unique_ptr|atomic|\w*mutex|condition_variable\w*|j?thread|future|promise|\w*stream)$")
LIBRARY_HEADERS = {"nlohmann": "<nlohmann/json.hpp>", "pugi": "<pugixml.hpp>", "fmt": "<fmt/format.h>",
                   "std": "<memory>"}

PAIR = Record("std::pair", "", 0, 0, True, template_parameters=["First", "Second"],
              fields=[Field("first", CppType("First"), 0), Field("second", CppType("Second"), 0)],
              operations=[Operation("ctor", VOID, "void", [], "", 0, -1)])

# The platform's headers that the module does not get, unless they match the second. It gets their structs and
# enumerations where something else refers to them.
CLOSED_HEADERS = re.compile(r"platform/(core|text|files|storage|net)/|platform/.*backend")
OPEN_HEADERS = re.compile(r"platform/(core/object|\w+/preferences|net/http_fetch)\.h")


def is_platform(header):
    return header.startswith("platform/")


def is_open(header):
    return not CLOSED_HEADERS.match(header) or OPEN_HEADERS.match(header) is not None


class Catalog:
    def __init__(self, headers):
        self.records, self.templates, self.enums = {}, {PAIR.name: [PAIR]}, {}
        for header in headers.values():
            self.enums.update((enum.name, enum) for enum in header.enums)
            for record in header.records:
                if record.is_template:
                    self.templates.setdefault(record.name, []).append(record)
                else:
                    self.records[record.name] = record
        self.template_names = {name.split("::")[-1]: name for name in self.templates}
        for method in ("record", "kind", "name", "copyable", "headers_for", "fault"):
            setattr(self, method, functools.cache(getattr(self, method)))
        self.aliases = {target: name for header_name, header in headers.items() if is_open(header_name)
                        for name, target in header.aliases if target.arguments and self.kind(target) == "Struct"}
        self.functions = self.attach_functions(headers)

    def attach_functions(self, headers):
        """Free operators, and the free functions of the platform, by the first struct among their parameters."""
        attached = {}
        for name, header in headers.items():
            for function in header.functions:
                if not function.name.startswith("operator") and not (is_platform(name) and is_open(name)):
                    continue
                types = [parameter.type for parameter in function.parameters]
                owner = next((each.bare for each in types if self.kind(each.bare) == "Struct"), None)
                if owner:
                    attached.setdefault(owner, {}).setdefault((function.name, *types), function)
        return {owner: list(functions.values()) for owner, functions in attached.items()}

    def record(self, cpp_type):
        """A class or struct of the project; for an instance of a template, with the arguments put in."""
        if not cpp_type.arguments:
            return self.records.get(cpp_type.name)
        for template in sorted(self.templates.get(cpp_type.name, ()), key=lambda each: each.pack):  # The count before a pack.
            fixed = len(template.template_parameters) - template.pack
            if len(cpp_type.arguments) == fixed or (template.pack and len(cpp_type.arguments) > fixed):
                return self.instantiate(template, cpp_type)
        return None

    def instantiate(self, template, instance):
        """A member that uses a pack keeps its dependent type, which `fault` rejects."""
        fixed = instance.arguments[:len(template.template_parameters) - template.pack]
        arguments = dict(zip(template.template_parameters, fixed))
        arguments.update((f"type-parameter-0-{index}", each) for index, each in enumerate(fixed))

        def put(cpp_type):
            return self.substitute(cpp_type, arguments, instance)

        def put_in(member):
            return dataclasses.replace(member, type=put(member.type))

        operations = [dataclasses.replace(each, result=put(each.result), parameters=list(map(put_in, each.parameters)))
                      for each in template.operations]
        return dataclasses.replace(template, bases=list(map(put, template.bases)),
                                   fields=list(map(put_in, template.fields)), operations=operations)

    def substitute(self, cpp_type, arguments, instance):
        """libclang spells a dependent type without its namespace and with its default arguments; this mends both."""
        name, operands, const = cpp_type
        if name in arguments:
            return arguments[name]._replace(const=const or arguments[name].const)
        if name.startswith(instance.name + "::"):
            return CppType(NESTED, (instance, CppType(name.removeprefix(instance.name + "::"))), const)
        if name == UNREADABLE or not operands:
            return cpp_type
        if name == NESTED:
            outer = self.substitute(operands[0], arguments, instance)
            if outer.name == "std::type_identity":
                return outer.arguments[0]._replace(const=const)
            return CppType(NESTED, (outer, operands[1]), const)
        operands = [self.substitute(each, arguments, instance) for each in operands]
        if re.fullmatch(r"\w+", name) and name not in CONTAINERS:
            name = self.template_names.get(name, "std::" + name)
        while len(operands) > 1 and operands[-1].name in DEFAULT_ARGUMENTS:
            operands.pop()
        return CppType(name, tuple(operands), const)

    def elements(self, cpp_type):
        """The types that the descriptor of a pointer or a container refers to."""
        if cpp_type.name == "Delegate":
            return cpp_type.arguments[0].arguments
        return cpp_type.arguments[:CONTAINERS.get(cpp_type.name, (None, 1))[1]]

    def kind(self, cpp_type):
        """The reflection::Kind of a type that has no reference and no const."""
        if cpp_type in BUILTINS:
            return BUILTINS[cpp_type][0]
        if cpp_type.name in self.enums:
            return "Enum"
        if cpp_type.name == POINTER:
            return "Opaque" if cpp_type.arguments[0].name in (VOID.name, FUNCTION) else "Pointer"
        if cpp_type.name in CONTAINERS:
            kind = CONTAINERS[cpp_type.name][0]
            if kind == "Delegate" and cpp_type.arguments[0].name != FUNCTION:
                return "Opaque"
            elements = self.elements(cpp_type)
            if any(map(self.fault, elements)) or (kind in POINTERS and elements[0].bare == VOID):
                return "Opaque"
            return kind
        record = self.record(cpp_type)
        if record is None or record.hidden or not all(map(self.is_defined, cpp_type.arguments)):
            return "Opaque"
        if record.is_struct:
            return "Struct"
        return "Class" if is_open(record.header) else "Opaque"

    def fault(self, cpp_type):
        """Why a parameter or result of this type cannot be carried; None when it can."""
        bare = cpp_type.bare
        if bare.name == POINTER and bare.arguments[0].bare.name == "char":
            return "use std::string_view or std::string, not a pointer to characters"
        for part in bare.walk():
            if part.name == "auto" or part.name.startswith("type-parameter"):
                return "spell the type out"
            if part.name == UNREADABLE:
                return f"`{spell(part)}` cannot be carried; use a Delegate for a function and std::array for an array"
        if bare.name in (ARRAY, FUNCTION):
            return "use a Delegate for a function and std::array for an array"
        return None

    def is_defined(self, cpp_type):
        """Whether some header defines every class that the type names."""
        if cpp_type.name == NESTED:
            return self.is_defined(cpp_type.arguments[0])
        return self.header_of(cpp_type) is not None and all(map(self.is_defined, cpp_type.arguments))

    def header_of(self, cpp_type):
        """What to include for the type's own definition: "" when nothing need be, None when it is not known."""
        name = cpp_type.name
        if is_literal(name) or not name[0].isalpha():
            return ""
        if library := LIBRARY_HEADERS.get(name.split("::")[0]):
            return library
        enum = self.enums.get(name) or self.enums.get(name.rpartition("::")[0])
        declaration = enum or self.records.get(name) or self.templates.get(name.removesuffix("<>"), [None])[0]
        if declaration:
            return f'"{declaration.header}"'
        return "" if name in CONTAINERS else None

    def headers_for(self, cpp_type, deep=False):
        """What to include so that a value of the type can be made. What is behind a pointer need not be defined."""
        deep = deep or (self.kind(cpp_type.bare) in ("Opaque", "Class", "Struct") and not cpp_type.is_reference)
        headers = {self.header_of(cpp_type)}
        if deep or not (cpp_type.is_reference or self.kind(cpp_type.bare) in POINTERS):
            operands = cpp_type.arguments[:1] if cpp_type.name == NESTED else cpp_type.arguments
            headers.update(*(self.headers_for(each, deep) for each in operands))
        return frozenset(headers - {None, ""})

    def name(self, cpp_type):
        """The full name that the module knows the type by."""
        cpp_type = cpp_type.bare
        if cpp_type in BUILTINS:
            return BUILTINS[cpp_type][1]
        if cpp_type == BYTES:
            return "Bytes"
        if cpp_type.name in (UNREADABLE, NESTED, FUNCTION, ARRAY):
            return re.sub(r"(?<![\w>])::", "", spell(cpp_type)).replace("::", ".")
        if cpp_type.name == POINTER:
            return self.name(cpp_type.arguments[0]) + "*"
        if cpp_type in self.aliases:
            return self.aliases[cpp_type].replace("::", ".")
        name, arguments = cpp_type.name.replace("::", "."), cpp_type.arguments
        if cpp_type.name in CONTAINERS and self.kind(cpp_type) != "Opaque":
            name, arguments = self.kind(cpp_type), self.elements(cpp_type)
        return name + (f"<{','.join(map(self.name, arguments))}>" if arguments else "")

    def copyable(self, cpp_type, seen=frozenset()):
        """False if copying might not compile. Containers claim to be copyable whatever they hold, so look inside."""
        cpp_type = cpp_type.bare
        if cpp_type in seen or cpp_type in BUILTINS or cpp_type.name in HANDLES:
            return True
        if MOVE_ONLY.match(cpp_type.name) or cpp_type.name == NESTED:
            return False
        parts = cpp_type.arguments
        if cpp_type.name not in CONTAINERS and (record := self.record(cpp_type)):
            if not record.copyable:
                return False
            parts = record.bases + [each.type for each in record.fields if not (each.static or each.type.is_reference)]
        elif self.header_of(cpp_type) is None:
            return False
        return all(self.copyable(part, seen | {cpp_type}) for part in parts)

    def bases(self, record):
        """The direct bases of a class or of a template, as far as the project declares them."""
        found = (self.record(base) or next(iter(self.templates.get(self.template_names.get(base.name), ())), None)
                 for base in record.bases)
        return [base for base in found if base]

    def is_object(self, record):
        return record.name == OBJECT.name or any(map(self.is_object, self.bases(record)))

    def passing(self, cpp_type):
        """The reflection::Passing of a parameter."""
        if cpp_type.name != REFERENCE:
            return "Value"
        if cpp_type.arguments[0].const:
            return "ConstReference"
        own = ("Class", "Opaque", "List", "Map", "Set", "Signal")
        return "Reference" if self.kind(cpp_type.bare) in own else "Out"

    def operation_fault(self, operation):
        """Why the operation's signature cannot be carried; None when it can."""
        if operation.variadic:
            return "a variable argument list cannot be carried"
        if operation.result.name == RVALUE:
            return "its result is an rvalue reference"
        for what, cpp_type in [("result", operation.result)] + [(f"parameter '{each.name}'", each.type)
                                                                for each in operation.parameters]:
            if fault := self.fault(cpp_type):
                return f"{what}: {fault}"
            if not cpp_type.is_reference and not self.is_complete(cpp_type):
                return f"{what}: `{self.name(cpp_type)}` is passed by value, but no header defines it"
        return None

    def is_complete(self, cpp_type):
        """Whether a value of it can be made with the definitions that the headers have."""
        cpp_type = cpp_type.bare
        if cpp_type.name in (POINTER, "std::shared_ptr", "std::weak_ptr"):
            return True
        if cpp_type.name in CONTAINERS and self.kind(cpp_type) != "Opaque":
            return all(each.is_reference or self.is_complete(each) for each in self.elements(cpp_type))
        return self.is_defined(cpp_type)
