"""C++ types as trees, read from libclang's canonical spellings and written back for generated code."""
import functools
import re
from typing import NamedTuple

POINTER, REFERENCE, RVALUE, FUNCTION, ARRAY, NESTED, UNREADABLE = "*", "&", "&&", "()", "[]", "::", "?"
KEYWORDS = {"void", "bool", "char", "char8_t", "char16_t", "char32_t", "wchar_t", "short", "int", "long", "signed",
            "unsigned", "float", "double", "auto", "true", "false"}
TOKEN = re.compile(r"type-parameter-\d+-\d+|-?\w+|::|&&|\S")


class CppType(NamedTuple):
    """A named type with its template arguments, or one of the constructs above with its operands."""
    name: str
    arguments: tuple = ()
    const: bool = False

    @property
    def bare(self):
        """Without a reference and without const."""
        inner = self.arguments[0] if self.is_reference else self
        return CppType(inner.name, inner.arguments) if inner.const else inner

    @property
    def is_reference(self):
        return self.name in (REFERENCE, RVALUE)

    def walk(self):
        yield self
        for argument in self.arguments:
            yield from argument.walk()


VOID = CppType("void")


class _Reader:
    def __init__(self, text):
        self.tokens = TOKEN.findall(text)[::-1]

    def take(self, token):
        if self.tokens and self.tokens[-1] == token:
            return self.tokens.pop()
        return None

    def list_until(self, closing):
        items = []
        while not self.take(closing):
            if items and not self.take(","):
                raise ValueError
            items.append(self.type())
        return tuple(items)

    def word(self):
        word = self.tokens.pop()
        if not re.match(r"[-\w]", word):
            raise ValueError
        return word

    def named(self):
        self.take("typename")
        name = self.word()
        while name.split()[-1] in KEYWORDS and self.tokens and self.tokens[-1] in KEYWORDS:
            name += " " + self.word()
        while not name.startswith("type-parameter") and self.take("::"):
            name += "::" + self.word()
        result = CppType(name)
        if self.take("<"):
            arguments = self.list_until(">")
            result = CppType(name, arguments) if arguments else CppType(name + "<>")
        while self.take("::"):
            result = CppType(NESTED, (result, CppType(self.word())))
        return result

    def type(self):
        const = bool(self.take("const"))
        result = self.named()._replace(const=const)
        while True:
            if self.take("*"):
                result = CppType(POINTER, (result,), bool(self.take("const")))
            elif mark := self.take("&&") or self.take("&"):
                result = CppType(mark, (result,))
            elif self.take("("):
                is_pointer = self.take("*") and self.take(")") and self.take("(")
                result = CppType(FUNCTION, (result, *self.list_until(")")))
                result = CppType(POINTER, (result,)) if is_pointer else result
            elif self.take("["):
                result = CppType(ARRAY, (result, *self.list_until("]")))
            else:
                return result


@functools.cache
def parse(text):
    """Whatever it cannot read, such as a pointer to a member, becomes an UNREADABLE that holds the text."""
    reader = _Reader(text)
    try:
        result = reader.type()
        if not reader.tokens:
            return result
    except (ValueError, IndexError):
        pass
    return CppType(UNREADABLE, (CppType(text),))


@functools.cache
def spell(cpp_type):
    """With every name qualified from the root, so that it means the same in any scope."""
    name, arguments, const = cpp_type
    if name == POINTER and arguments[0].name == FUNCTION:
        text = f"::std::add_pointer_t<{spell(arguments[0])}>"
    elif name in (POINTER, REFERENCE, RVALUE):
        text = spell(arguments[0]) + name
    elif name == FUNCTION:
        text = f"{spell(arguments[0])}({', '.join(map(spell, arguments[1:]))})"
    elif name == NESTED:
        text = f"{spell(arguments[0])}::{arguments[1].name}"
    elif name == UNREADABLE:
        text = arguments[0].name
    elif name == ARRAY:
        text = f"{spell(arguments[0])}[{', '.join(map(spell, arguments[1:]))}]"
    else:
        text = name if is_literal(name) else "::" + name
        text += f"<{', '.join(map(spell, arguments))}>" if arguments else ""
    return text + " const" if const else text


def is_literal(name):
    """A built-in type or a template's value argument."""
    return name.split()[0] in KEYWORDS or re.match(r"-?\d", name) is not None
