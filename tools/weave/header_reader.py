"""Reads declarations with libclang: all the headers that changed in one parse, without function bodies."""
import os
import re

from clang import cindex
from clang.cindex import AccessSpecifier, CursorKind

from . import cpp_types
from .model import Enum, Field, Header, Operation, Parameter, Record, WeaveError

RECORDS = {CursorKind.CLASS_DECL, CursorKind.STRUCT_DECL, CursorKind.CLASS_TEMPLATE,
           CursorKind.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
TEMPLATE_PARAMETERS = {CursorKind.TEMPLATE_TYPE_PARAMETER, CursorKind.TEMPLATE_NON_TYPE_PARAMETER,
                       CursorKind.TEMPLATE_TEMPLATE_PARAMETER}
METHODS = {CursorKind.CXX_METHOD, CursorKind.CONSTRUCTOR, CursorKind.CONVERSION_FUNCTION, CursorKind.FUNCTION_TEMPLATE}
MAX_ERRORS = 10


def read_headers(paths, include_folders):
    """`paths` maps each header's name to its file. Gives a Header for each name."""
    unit = _parse(paths.values(), include_folders)
    readers = {os.path.realpath(path): _Reader(name) for name, path in paths.items()}
    by_spelling = {}
    for cursor in unit.cursor.get_children():
        file = cursor.location.file
        if file is None:
            continue
        spelling = file.name
        if spelling not in by_spelling:
            by_spelling[spelling] = readers.get(os.path.realpath(spelling))
        if reader := by_spelling[spelling]:
            reader.read(cursor, "")
    return {reader.name: reader.header for reader in readers.values()}


def _parse(paths, include_folders):
    source = "".join(f'#include "{os.path.abspath(path)}"\n' for path in paths)
    arguments = ["-std=c++20", "-w"] + [f"-I{os.path.abspath(folder)}" for folder in include_folders]
    unit = cindex.Index.create().parse("headers.cpp", arguments, [("headers.cpp", source)],
                                       cindex.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
    errors = [error for error in unit.diagnostics if error.severity >= cindex.Diagnostic.Error]
    if errors:
        raise WeaveError("\n".join(note.format() for error in errors[:MAX_ERRORS] for note in (error, *error.children)))
    return unit


def _type(clang_type):
    return cpp_types.parse(clang_type.get_canonical().spelling)


def _is_public(cursor):
    return cursor.access_specifier not in (AccessSpecifier.PRIVATE, AccessSpecifier.PROTECTED)


def _template_kind(cursor):
    return CursorKind.from_id(cindex.conf.lib.clang_getTemplateCursorKind(cursor))


def _has_initialiser(cursor):
    return any(token.spelling in ("=", "{") for token in cursor.get_tokens())


def _parameter(cursor):
    # Its range takes in a default argument, and so goes on after its name or its place for one.
    has_default = cursor.extent.end.offset > cursor.location.offset + len(cursor.spelling) and _has_initialiser(cursor)
    return Parameter(cursor.spelling, _type(cursor.type), cursor.type.spelling, has_default)


class _Reader:
    def __init__(self, name):
        self.name = name
        self.header = Header()

    def read(self, cursor, scope):
        kind = cursor.kind
        if kind == CursorKind.NAMESPACE and cursor.spelling:
            for child in cursor.get_children():
                self.read(child, f"{scope}{cursor.spelling}::")
        elif kind in RECORDS or kind == CursorKind.ENUM_DECL:
            self.read_type(cursor, scope)
        elif kind == CursorKind.FUNCTION_DECL and not _is_detail(scope):
            self.read_function(cursor, scope)
        elif kind == CursorKind.TYPE_ALIAS_DECL and not _is_detail(scope):
            self.header.aliases.append((scope + cursor.spelling, _type(cursor.underlying_typedef_type)))

    def read_function(self, cursor, scope):
        if not cursor.is_deleted_method():
            function = self.operation(cursor)
            function.static, function.scope = True, scope
            self.header.functions.append(function)

    def read_type(self, cursor, scope):
        if not cursor.is_definition() or not re.fullmatch(r"\w+", cursor.spelling) or scope.startswith("std::"):
            return
        kind = cursor.kind
        is_template = kind in (CursorKind.CLASS_TEMPLATE, CursorKind.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION)
        name = scope + cursor.spelling if is_template else cursor.type.spelling
        if kind == CursorKind.ENUM_DECL:
            values = [(child.spelling, child.enum_value) for child in cursor.get_children()
                      if child.kind == CursorKind.ENUM_CONSTANT_DECL]
            self.header.enums.append(Enum(name, self.name, _type(cursor.enum_type), values, _is_detail(name)))
        elif "<" not in name and _has_plain_pattern(cursor):
            is_struct = (_template_kind(cursor) if is_template else kind) == CursorKind.STRUCT_DECL
            record = Record(name, self.name, cursor.location.line, cursor.extent.end.offset - 1, is_struct,
                            hidden=_is_detail(name), abstract=not is_template and cursor.is_abstract_record(),
                            template_parameters=[] if is_template else None)
            self.header.records.append(record)
            self.read_members(cursor, record)

    def read_members(self, cursor, record):
        declares_constructor = declares_copy = declares_move = False
        for child in cursor.get_children():
            kind = child.kind
            if kind in METHODS:
                is_constructor = (_template_kind(child) if kind == CursorKind.FUNCTION_TEMPLATE else kind) \
                    == CursorKind.CONSTRUCTOR
                declares_constructor |= is_constructor
                if child.is_copy_constructor():
                    declares_copy, record.copyable = True, not child.is_deleted_method()
                elif child.is_move_constructor() or child.is_move_assignment_operator_method():
                    declares_move = True
                elif not child.is_deleted_method() and child.spelling != "operator=":
                    record.operations.append(self.operation(child, is_constructor))
            else:
                self.read_other_member(child, kind, record)
        if declares_move and not declares_copy:
            record.copyable = False
        if not declares_constructor:
            record.operations.append(Operation("ctor", cpp_types.VOID, "void", [], self.name, record.line, -1))

    def read_other_member(self, cursor, kind, record):
        if kind == CursorKind.FIELD_DECL and not cursor.is_bitfield():
            record.fields.append(Field(cursor.spelling, _type(cursor.type), cursor.location.line, _is_public(cursor)))
        elif kind == CursorKind.VAR_DECL and cursor.tls_kind == cindex.TLSKind.NONE:
            field_type = _type(cursor.type)
            record.fields.append(Field(cursor.spelling, field_type, cursor.location.line, _is_public(cursor), True,
                                       field_type.const and _has_initialiser(cursor)))
        elif kind == CursorKind.CXX_BASE_SPECIFIER:
            record.bases.append(_type(cursor.type))
        elif kind in TEMPLATE_PARAMETERS:
            record.template_parameters.append(cursor.spelling)
            record.pack = _is_pack(cursor)
        elif record.is_template:
            pass  # What is nested in a template is opaque.
        elif kind in RECORDS or kind == CursorKind.ENUM_DECL:
            self.read_type(cursor, record.name + "::")
        elif kind == CursorKind.FRIEND_DECL:
            for friend in cursor.get_children():
                if friend.kind == CursorKind.FUNCTION_DECL and friend.spelling.startswith("operator"):
                    self.read_function(friend, "")

    def operation(self, cursor, is_constructor=False):
        children = list(cursor.get_children())
        location, result = cursor.location, cursor.result_type
        virtual = cursor.is_virtual_method()
        return Operation(
            "ctor" if is_constructor else cursor.spelling, _type(result), result.spelling,
            [_parameter(child) for child in _own_parameters(cursor, children, location.offset)],
            self.name, location.line, location.offset, public=_is_public(cursor), static=cursor.is_static_method(),
            const=cursor.is_const_method(), virtual=virtual, pure=virtual and cursor.is_pure_virtual_method(),
            final=any(child.kind == CursorKind.CXX_FINAL_ATTR for child in children),
            generic=cursor.kind == CursorKind.FUNCTION_TEMPLATE,
            variadic=bool(cindex.conf.lib.clang_isFunctionTypeVariadic(cursor.type)))


def _own_parameters(cursor, children, name_offset):
    """Without those of a function type in its result, such as `Delegate<void(int)>`."""
    if cursor.kind != CursorKind.FUNCTION_TEMPLATE:
        return cursor.get_arguments()
    return [child for child in children if child.kind == CursorKind.PARM_DECL and child.location.offset > name_offset]


def _is_pack(cursor):
    """Whether a template parameter is a pack, `class... Rest`: its name comes right after the dots."""
    before = [token.spelling for token in cursor.get_tokens() if token.location.offset < cursor.location.offset]
    return before[-1:] == ["..."]


def _has_plain_pattern(cursor):
    """False for a partial specialisation that does more than fix the number of arguments."""
    if cursor.kind != CursorKind.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION:
        return True
    pattern = _type(cursor.type)
    return [argument.name for argument in pattern.arguments] == \
        [f"type-parameter-0-{index}" for index in range(len(pattern.arguments))]


def _is_detail(name):
    return "detail" in name.split("::")
