"""Gives each operation of the game's classes its slot, or the reason why it has none."""
import re
from dataclasses import dataclass, field

from .catalog import POINTERS, is_platform
from .cpp_types import CppType, spell
from .definitions import type_words
from .model import Operation, Record, WeaveError
from .project import digest

OPERATION_PREFIX, CONSTRUCTOR_SLOT = "__Hotfix_", "_c__Hotfix_ctor"
ROUTINE = CppType("Routine")  # A struct, but a handle and no record.
EXEMPT_WORDS = {"constexpr": "it may run at compile time", "consteval": "it runs at compile time",
                "noexcept": "it is noexcept, and a replacement may throw", "noreturn": "it never returns"}


@dataclass
class Member:
    """One operation as the module sees it."""
    record: Record
    operation: Operation
    twin: Operation | None = None  # Its const overload, which shares its slot.
    slot_name: str = ""
    symbol: str | None = None  # The slot's variable; None without a slot.
    list_form: bool = False
    reason: str | None = None  # Why it has no slot.
    callable: bool = True
    sites: list = field(default_factory=list)  # The file name and Definition of each body.

    @property
    def generic(self):
        return self.operation.generic or self.record.is_template


def members_of(catalog, record, extra=()):
    """The operations of a class, grouped by name and each group in overload order."""
    members = {}
    for operation in sorted([*record.operations, *extra], key=lambda each: each.const):
        key = (operation.name, operation.generic and operation.offset, *(each.type for each in operation.parameters))
        if key in members and operation.const and not members[key].operation.const:
            members[key].twin = operation
        else:
            members[key if key not in members else (key, operation.offset)] = Member(record, operation)
    return sorted(members.values(), key=lambda member: _order(catalog, member.operation))


def _order(catalog, operation):
    return operation.name, len(operation.parameters), _collation(_key(catalog, operation))


# Overloads sort as text does in a dictionary: marks before digits before letters, and case only breaks a tie.
MARKS = "_-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$"


def _collation(text):
    def weight(character):
        if character.isdigit():
            return 1, character
        if character.isalpha():
            return 2, character.casefold()
        return 0, MARKS.index(character) if character in MARKS else len(MARKS)

    return tuple(map(weight, text)), text.swapcase()


def _key(catalog, operation):
    """What overloads with equally many parameters are sorted by. It does not show how a parameter is passed."""
    def name(cpp_type):
        bare = cpp_type.bare
        kind = catalog.kind(bare)
        text = "String" if kind == "StringView" else catalog.name(bare.arguments[0] if kind in POINTERS else bare)
        return text + "&" * (catalog.passing(cpp_type) == "Out")

    return f"{name(operation.result)}({','.join(name(each.type) for each in operation.parameters)})"


class SlotPlan:
    """The members of every game class in `headers`, with the places where their bodies are."""

    def __init__(self, project, catalog, headers, woven):
        self.project, self.catalog = project, catalog
        self.errors, self.notes = [], []
        self.classes = {}  # The partial specialisations of a template count as one class.
        for record in (record for header in headers.values() for record in header.records):
            if not (record.is_struct or record.hidden or is_platform(record.header)):
                members = self.classes.get(record.name, []) + members_of(catalog, record)
                self.classes[record.name] = sorted(members, key=lambda member: _order(catalog, member.operation))
        self.by_place = {(operation.header, operation.offset): member for members in self.classes.values()
                         for member in members for operation in (member.operation, member.twin) if operation}
        for name in woven:
            self.find_bodies(name)
        for members in self.classes.values():
            self.assign(members)
        if self.errors:
            raise WeaveError("\n".join(self.errors))

    def error(self, name, line, text):
        self.errors.append(f"{self.project.path(name)}:{line}: error: {text}")

    def find_bodies(self, name):
        scan = self.project.scan(name)
        for definition in scan.definitions:
            member = self.by_place.get((name, definition.offset)) or self.match(name, definition)
            if member:
                member.sites.append((name, definition))
        if name.endswith(".cpp"):
            self.notes += [f"{class_name.replace('::', '.')}\tno slots: it is local to {name}"
                           for class_name, _ in scan.classes]

    def class_of(self, definition):
        if not definition.qualifier:
            return None
        for length in range(len(definition.namespace), -1, -1):
            name = "::".join(definition.namespace[:length] + definition.qualifier)
            if name in self.classes or name in self.catalog.records:
                return self.classes.get(name)
        suffix = "::" + "::".join(definition.qualifier)  # Its namespace came from a using-directive.
        found = [members for name, members in self.classes.items() if name.endswith(suffix)]
        return found[0] if len(found) == 1 else None

    def match(self, name, definition):
        """The member that a definition outside its class belongs to."""
        members = self.class_of(definition) or ()
        wanted = "ctor" if definition.qualifier[-1:] == (definition.name,) else definition.name
        written = [each.type_words for each in definition.parameters]
        candidates = [(member, operation) for member in members for operation in (member.operation, member.twin)
                      if operation and operation.name.replace(" ", "") == wanted and operation.const == definition.const
                      and len(operation.parameters) == len(written) and member.generic == definition.is_template]
        if wanted == "ctor" and len(written) == 1 and definition.qualifier[-1] in written[0] and \
                not {"&", "&&"}.isdisjoint(written[0]) and "<" not in written[0]:
            return None  # A copy or move constructor.
        if len(candidates) > 1:
            candidates = [(member, operation) for member, operation in candidates
                          if [type_words(each.written) for each in operation.parameters] == written]
            if len(candidates) != 1:
                self.error(name, self.project.line_of(name, definition.offset),
                           f"cannot tell which overload of {definition.name} this is; "
                           "spell the parameter types as its declaration does")
        return candidates[0][0] if candidates else None

    def assign(self, members):
        for member in members:
            operation = member.operation
            overloads = [each for each in members if each.operation.name == operation.name]
            member.slot_name = CONSTRUCTOR_SLOT if operation.is_constructor else OPERATION_PREFIX + operation.name
            if len(overloads) > 1:
                member.slot_name += f"_{[each is member for each in overloads].index(True)}"
            member.reason = self.exemption(member)
            if member.reason is None:
                member.symbol = _symbol(member)
                member.list_form = member.generic or self.takes_list(operation)

    def exemption(self, member):
        operation, bodies = member.operation, [definition for _, definition in member.sites]
        words = set().union(*(body.words for body in bodies))
        reason = next((reason for word, reason in EXEMPT_WORDS.items() if word in words), None)
        if fault := self.fault(member):
            member.callable = False
            if reason is None:
                self.error(operation.header, operation.line, f"{member.record.name}::{operation.name} cannot be "
                           f"reached from the hot-update module: {fault}")
            return reason or fault
        if operation.is_implicit or any(body.defaulted and not body.qualifier for body in bodies):
            is_constructor = operation.is_constructor and self.catalog.is_object(member.record)
            return reason if is_constructor else "the compiler writes it"
        if not bodies:
            member.callable = operation.pure
            return "it has no body"
        if any(body.defaulted for body in bodies) and not operation.is_constructor:
            return "the compiler writes it"
        if member.generic and any(body.coroutine_head and (body.qualifier or operation.generic) for body in bodies):
            return "it is a generic coroutine"
        return reason

    def fault(self, member):
        if not member.generic:
            return self.catalog.operation_fault(member.operation)
        result = member.operation.written_result
        return "result: spell the type out" if re.search(r"\bauto\b", result) else None

    def takes_list(self, operation):
        types = [each.type for each in operation.parameters]
        values = {each.bare for each in types + [operation.result]} - {ROUTINE}
        return "Out" in map(self.catalog.passing, types) or "Struct" in map(self.catalog.kind, values)

    def report(self):
        """One line for each operation."""
        lines = []
        for name, members in self.classes.items():
            for member in members:
                operation = member.operation
                parameters = ", ".join(each.written for each in operation.parameters)
                form = "list" if member.list_form else "plain"
                outcome = f"{member.slot_name}\t{form}" if member.symbol else f"no slot: {member.reason}"
                lines.append(f"{name.replace('::', '.')}.{operation.name}({parameters})\t{outcome}")
        return lines + self.notes


def _symbol(member):
    """It depends on the operation alone, so that a file is not woven anew when another overload comes."""
    operation = member.operation
    signature = digest(member.record.name, *member.record.template_parameters or (), operation.name,
                       operation.written_result * operation.generic,
                       str(operation.const), *(spell(each.type) for each in operation.parameters),
                       *(each.written for each in operation.parameters if operation.generic))
    return re.sub(r"\W+", "_", f"slot_{member.record.name}_{operation.name}_{signature[:8]}")


def flag(symbol):
    """The variable that tells whether the slot of that variable is filled."""
    return f"{symbol}_filled"


def declarations(symbol):
    """What a file that reaches the slot of that variable declares: the slot and its flag."""
    return f"extern Slot {symbol};\nextern SlotFlag {flag(symbol)};"
