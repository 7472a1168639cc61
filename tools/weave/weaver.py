"""Makes the copy of a file that is compiled: its own text, line for line, with a slot test in every operation."""
import re
from collections import defaultdict

from .catalog import SCALARS
from .cpp_types import spell
from .slots import declarations, flag

COROUTINE_SUFFIX = "_OwnBody"


class Weaver:
    def __init__(self, project, catalog):
        self.project, self.catalog = project, catalog
        self.edits = defaultdict(list)  # By file: the start, end and new text of each.
        self.symbols = defaultdict(set)

    def add_slots(self, members):
        for member in members:
            if member.symbol is None:
                continue
            constructors = [each for each in member.record.operations if each.is_constructor]
            defaulted = any(body.defaulted and not body.qualifier for _, body in member.sites)
            if member.operation.is_implicit or (defaulted and len(constructors) == 1):
                self.add_last_field(member)
                continue
            for name, body in member.sites:
                self.add_test(member, name, body)

    def text(self, name):
        text, pieces, at = self.project.text(name), [], 0
        if self.symbols[name]:
            pieces.append('#include "platform/reflection/woven.h"\nnamespace reflection::woven {\n')
            pieces += [declarations(symbol) + "\n" for symbol in sorted(self.symbols[name])] + ["}\n"]
        pieces.append(f'#line 1 "{self.project.path(name)}"\n')
        for start, end, replacement in sorted(self.edits[name], key=lambda edit: edit[:2]):
            pieces += [text[at:start], replacement, "\n" * text.count("\n", start, end)]
            at = end
        return "".join(pieces) + text[at:]

    def insert(self, name, offset, text):
        self.edits[name].append((offset, offset, text))

    def slot(self, member, name):
        self.symbols[name].add(member.symbol)
        return f"::reflection::woven::{member.symbol}"

    def add_last_field(self, member):
        """A constructor that the compiler writes ends by initialising the last field."""
        record = member.record
        slot = self.slot(member, record.header)
        call = self.diversion(member, member.operation, slot, [])
        self.insert(record.header, record.end, f"private: [[no_unique_address]] ::reflection::Constructed<"
                    f"{_injected_name(record)}> m_constructed{{{flag(slot)}.IsSet() && ({call}, true)}}; ")

    def add_test(self, member, name, body):
        operation = member.twin if member.twin and body.const else member.operation
        if operation is member.twin and _without_const(operation.result) != _without_const(member.operation.result):
            return
        slot = self.slot(member, name)
        names = self.name_parameters(name, body)
        call = "return " * (not operation.is_constructor) + self.diversion(member, operation, slot, names)
        test = f"if (__builtin_expect({flag(slot)}.IsSet(), 0)) {call};"
        if operation.is_constructor:
            self.add_to_constructor(operation, name, body, slot, test)
        elif body.coroutine_head:
            self.split_coroutine(member, operation, name, body, names, test)
        else:
            self.insert(name, body.body[0] + 1, f" {test}")

    def name_parameters(self, name, body):
        names = []
        for index, parameter in enumerate(body.parameters):
            if parameter.name is None:
                self.insert(name, parameter.end, f" unnamed{index}")
            names.append((parameter.name or f"unnamed{index}") + "..." * parameter.is_pack)
        return names

    def diversion(self, member, operation, slot, names):
        if member.generic:
            arguments = [slot] + ["this"] * (not operation.static) + names
            result = "void" if operation.is_constructor else operation.written_result
            return f"::reflection::DivertGeneric<{result}>({', '.join(arguments)})"
        arguments = [slot] + ["::reflection::ByAddress{this}"] * (not operation.static)
        arguments += [self.argument(each.type, name) for each, name in zip(operation.parameters, names)]
        return f"::reflection::Divert<{spell(operation.result)}>({', '.join(arguments)})"

    def argument(self, cpp_type, name):
        """Numbers, pointers and small plain values go by value, so that the operation itself can keep them in
        registers; references go by address."""
        if cpp_type.is_reference:
            return f"::reflection::ByAddress{{&{name}}}"
        kind = self.catalog.kind(cpp_type.bare)
        if kind == "Pointer":
            return f"static_cast<const void*>({name})"
        return name if kind in SCALARS else f"::reflection::ByValueOrAddress({name})"

    def add_to_constructor(self, operation, name, body, slot, test):
        first, last = body.body
        if body.defaulted:
            self.edits[name].append((first, last + 1, f"{{ {test} }}"))
            return
        if body.returns:
            self.insert(name, first + 1, " [&] {")
        self.insert(name, last, f"{'}(); ' * body.returns}{{ {test} }} ")
        kept = {defined.name for defined, declared in zip(body.parameters, operation.parameters)
                if not declared.type.is_reference and self.catalog.copyable(declared.type)}
        self.edits[name] += [(start, end, f"::reflection::MoveUnlessFilled({flag(slot)}, ")
                             for moved, start, end in body.moves if moved in kept]

    def split_coroutine(self, member, operation, name, body, names, test):
        """The slot is tested when the operation is called, not when its routine first runs, so the body moves to a
        function of its own."""
        own = operation.name + COROUTINE_SUFFIX
        before, after = body.coroutine_head
        forwarded = ", ".join(f"static_cast<decltype({each})&&>({each})" for each in names)
        self.insert(name, body.body[0], f"{{ {test} return {own}({forwarded}); }} {before}{own}{after}")
        if body.qualifier:
            parameters = ", ".join(spell(each.type) for each in operation.parameters)
            self.insert(member.record.header, member.record.end, f"private: {'static ' * operation.static}"
                        f"{spell(operation.result)} {own}({parameters}){' const' * operation.const}; ")


def _injected_name(record):
    """The name by which a class, or the instance of a template, is known inside its own body."""
    return record.name.rsplit("::", 1)[-1].split("<", 1)[0]


def _without_const(cpp_type):
    return re.sub(r" const\b", "", spell(cpp_type))
