"""What the headers declare, as plain records."""
from dataclasses import dataclass, field

from .cpp_types import CppType


class WeaveError(Exception):
    """A fault in the woven code. Its text has one compiler-style line for each."""


@dataclass
class Parameter:
    name: str
    type: CppType
    written: str  # The type as the declaration spells it.
    has_default: bool = False


@dataclass
class Operation:
    name: str  # "ctor" for a constructor.
    result: CppType
    written_result: str
    parameters: list[Parameter]
    header: str
    line: int
    offset: int  # Of its name in the header; -1 for an implicit constructor.
    public: bool = True
    static: bool = False
    const: bool = False
    virtual: bool = False
    pure: bool = False
    final: bool = False
    generic: bool = False  # A function template.
    variadic: bool = False
    scope: str | None = None  # For a free function, its namespace with a closing "::".

    @property
    def is_constructor(self):
        return self.name == "ctor"

    @property
    def is_implicit(self):
        return self.offset < 0


@dataclass
class Field:
    name: str
    type: CppType
    line: int
    public: bool = True
    static: bool = False
    constant: bool = False  # Static, const and initialised in the class, so it may have no address.


@dataclass
class Record:
    """A class, a struct or a template of one."""
    name: str  # With its scopes, joined by "::".
    header: str
    line: int
    end: int  # The offset of its closing brace.
    is_struct: bool
    hidden: bool = False  # In `detail`, or a part of the platform that the module must not reach.
    abstract: bool = False
    copyable: bool = True  # As far as its own constructors tell.
    template_parameters: list[str] | None = None
    pack: bool = False  # Its last template parameter takes any number of arguments.
    bases: list[CppType] = field(default_factory=list)
    fields: list[Field] = field(default_factory=list)
    operations: list[Operation] = field(default_factory=list)

    @property
    def is_template(self):
        return self.template_parameters is not None


@dataclass
class Enum:
    name: str
    header: str
    underlying: CppType
    values: list[tuple[str, int]]
    hidden: bool = False


@dataclass
class Header:
    records: list[Record] = field(default_factory=list)
    enums: list[Enum] = field(default_factory=list)
    functions: list[Operation] = field(default_factory=list)
    aliases: list[tuple[str, CppType]] = field(default_factory=list)
