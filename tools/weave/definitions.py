"""Finds the function definitions of a file by its tokens. The compiler, not this, reports what is malformed."""
import contextlib
import re
from dataclasses import dataclass, field
from typing import NamedTuple

from .cpp_types import KEYWORDS

TOKEN = re.compile(r"""
    (?: //[^\n]* | /\*.*?\*/ | ^[ \t]*\#(?:\\\n|[^\n])* )
  | ( (?:u8|[uUL])?R"(?P<mark>[^(\s]*)\(.*?\)(?P=mark)" | "(?:\\.|[^"\\\n])*" | \d[\w.']* | '(?:\\.|[^'\\\n])*'
    | \w+ | :: | -> | && | \.\.\. | [=!]= | \S )""", re.VERBOSE | re.DOTALL | re.MULTILINE | re.ASCII)
CLOSING = {"(": ")", "[": "]", "{": "}"}
NOT_FUNCTIONS = {"requires", "decltype", "noexcept", "alignas", "sizeof", "explicit", "static_assert", "__attribute__",
                 "&&", "|", "!"}
NOT_TYPES = {"const", "volatile", "struct", "class", "enum", "typename"}
COROUTINE_WORDS = {"co_await", "co_yield", "co_return"}


class DefinedParameter(NamedTuple):
    name: str | None
    type_words: tuple
    end: int  # Where a missing name would go.
    is_pack: bool


@dataclass
class Definition:
    name: str
    offset: int  # Of its name.
    namespace: tuple
    qualifier: tuple  # What stands before its name: ("Tower",) in `Tower::Fire`.
    is_template: bool
    parameters: list[DefinedParameter]
    words: set  # What stands around the name and the parameters: "constexpr", "noexcept" and so on.
    const: bool
    body: tuple  # The offsets of its two braces, or those of "=" and ";" when it is defaulted.
    defaulted: bool = False
    returns: bool = False
    coroutine_head: tuple | None = None  # For a coroutine, its head on one line: the text before and after its name.
    moves: list = field(default_factory=list)  # Each `std::move(name)`: the name, and the offsets of `std::move(`.


@dataclass
class Scan:
    definitions: list[Definition] = field(default_factory=list)
    classes: list[tuple[str, int]] = field(default_factory=list)  # Name and offset, outside unnamed namespaces.


def scan(text):
    scanner = _Scanner(text)
    with contextlib.suppress(LookupError):  # A file that breaks off is left for the compiler to reject.
        scanner.scope(0, len(scanner.words) - 1, ())
    return scanner.result


def type_words(text):
    """A type's spelling as `Definition` holds it, to tell overloads apart."""
    return _comparable([match[1] for match in TOKEN.finditer(text) if match[1]])


def _comparable(words):
    """Without scopes, and without a const that is no part of the signature."""
    ignored = NOT_TYPES - {"const"} if "&" in words or "*" in words else NOT_TYPES
    return tuple(sorted(word for word, following in zip(words, words[1:] + [""])
                        if "::" not in (word, following) and word not in ignored))


def _is_name(word):
    return word[:1].isalpha() or word[:1] == "_"


class _Scanner:
    def __init__(self, text):
        matches = [match for match in TOKEN.finditer(text) if match[1]]
        self.words = [match[1] for match in matches] + [";"]
        self.starts = [match.start() for match in matches] + [len(text)]
        self.partner = self.pair_brackets()
        self.result = Scan()

    def pair_brackets(self):
        partner, opened = {}, []
        for index, word in enumerate(self.words):
            if word in CLOSING:
                opened.append(index)
            elif opened and word == CLOSING[self.words[opened[-1]]]:
                partner[opened.pop()] = index
        return partner

    def end_of(self, index):
        return self.starts[index] + len(self.words[index])

    def outer(self, index, end):
        """The indices of the tokens outside all brackets, the opening ones included."""
        while index < end:
            yield index
            index = self.partner.get(index, index) + 1

    def outside_angles(self, index, end):
        depth = 0
        for at in self.outer(index, end):
            word = self.words[at]
            if word == "<":
                depth += 1
            elif word == ">":
                depth = max(depth - 1, 0)
            elif depth == 0 or word == ";":
                yield at

    def after_statement(self, index, end):
        return next((at for at in self.outer(index, end) if self.words[at] == ";"), end) + 1

    def scope(self, index, end, namespace):
        while index < end:
            if self.words[index] in ("public", "protected", "private"):
                index += 2
            else:
                index = self.declaration(index, end, namespace)

    def declaration(self, start, end, namespace):
        """Reads the declaration at `start`, and gives the index after it."""
        words, keyword = self.words, None
        for at in self.outside_angles(start, end):
            word = words[at]
            if word in (";", "=", "using", "typedef"):
                return self.after_statement(at, end)
            if word == "operator":
                first = at + 3 if words[at + 1] == "(" else at + 1
                opening = next((i for i in range(first, end) if words[i] == "("), None)
                return self.function(start, at, opening, end, namespace) if opening else end
            if word == "(" and words[at - 1] not in NOT_FUNCTIONS:
                return self.function(start, at - 1, at, end, namespace)
            if word == "{" and not self.is_requirement(at):
                return self.block(keyword, at, end, namespace)
            if word in ("namespace", "class", "struct", "enum") and keyword is None:
                keyword = at
        return end

    def is_requirement(self, brace):
        before = brace - 1
        if self.words[before] == ")":
            before = next((i for i in range(before, 0, -1) if self.partner.get(i) == brace - 1), 1) - 1
        return self.words[before] == "requires" and self.words[before - 1] in ("requires", "&&", "|")

    def block(self, keyword, brace, end, namespace):
        closing = self.partner.get(brace, end)
        kind = self.words[keyword] if keyword is not None else None
        names = [self.words[at] for at in self.outer(keyword + 1, brace) if _is_name(self.words[at])] if kind else []
        if kind == "namespace":
            if names:
                self.scope(brace + 1, closing, namespace + tuple(names))
            return closing + 1
        if kind in ("class", "struct"):
            if kind == "class" and names and "detail" not in namespace:
                self.result.classes.append(("::".join(namespace + (names[0],)), self.starts[keyword]))
            self.scope(brace + 1, closing, namespace + tuple(names[:1]))
        return self.after_statement(closing + 1, end)

    def function(self, start, name, opening, end, namespace):
        words, closing = self.words, self.partner.get(opening, end)
        head_end = next((at for at in self.outer(closing + 1, end)
                         if words[at] in (";", "=", ":") or (words[at] == "{" and not self.is_requirement(at))), end)
        defaulted = words[head_end:head_end + 2] == ["=", "default"]
        if words[head_end] not in (":", "{") and not defaulted:
            return self.after_statement(head_end, end)
        first = self.after_initialisers(head_end, end) if words[head_end] == ":" else head_end
        last = first + 2 if defaulted else self.partner.get(first, end)
        if words[name - 1] != "~":
            self.define(start, name, opening, head_end, first, last, namespace).defaulted = defaulted
        return last + 1

    def after_initialisers(self, colon, end):
        """A brace after a name opens an initialiser; the first one that follows none opens the body."""
        return next((at for at in self.outer(colon, end)
                     if self.words[at] == "{" and self.words[at - 1] in (")", "}", "...")), end)

    def define(self, start, name, opening, head_end, first, last, namespace):
        words, closing = self.words, self.partner[opening]
        code = words[head_end:last]
        definition = Definition(
            "".join(words[name:opening]), self.starts[name], namespace, self.qualifier(name),
            is_template=words[start] == "template", parameters=self.parameters(opening + 1, closing),
            words=set(words[start:name] + words[closing:head_end]), const=words[closing + 1] == "const",
            body=(self.starts[first], self.starts[last]), returns="return" in code)
        if not COROUTINE_WORDS.isdisjoint(code):
            definition.coroutine_head = (self.one_line(start, name), self.one_line(opening, head_end))
        definition.moves = [(words[at + 4], self.starts[at], self.end_of(at + 3)) for at in range(head_end, last - 5)
                            if words[at:at + 4] == ["std", "::", "move", "("] and words[at + 5] == ")"]
        self.result.definitions.append(definition)
        return definition

    def one_line(self, start, end):
        return "".join(self.words[at] + " " * (self.starts[at + 1] > self.end_of(at)) for at in range(start, end)
                       if self.words[at] not in ("virtual", "override", "final"))

    def qualifier(self, at):
        names = []
        while self.words[at - 1] == "::":
            at -= 2
            depth = 0
            while at > 0 and (depth or self.words[at] == ">"):
                depth += {">": 1, "<": -1}.get(self.words[at], 0)
                at -= 1
            names.insert(0, self.words[at])
        return tuple(names)

    def parameters(self, start, end):
        if self.words[start:end] in ([], ["void"]):
            return []
        commas = [at for at in self.outside_angles(start, end) if self.words[at] == ","]
        return [self.parameter(first + 1, last) for first, last in zip([start - 1] + commas, commas + [end])]

    def parameter(self, start, end):
        while self.words[start] == "[":
            start = self.partner.get(start, start) + 1
        end = next((at for at in self.outside_angles(start, end) if self.words[at] == "="), end)
        words = self.words[start:end]
        named = len(words) > 1 and _is_name(words[-1]) and words[-1] not in KEYWORDS | NOT_TYPES and \
            words[-2] != "::" and not NOT_TYPES.issuperset(words[:-1])
        return DefinedParameter(words[-1] if named else None, _comparable(words[:-1] if named else words),
                                self.end_of(end - 1), "..." in words[-2:])
