"""Writes the adaptor classes that a list names, one a line: `Type [as FactoryName] [except Operation ...]`."""
import re

from .catalog import BYTES, OBJECT
from .cpp_types import VOID, CppType, spell
from .model import WeaveError
from .project import read_text

LINE = re.compile(r"(?P<type>[\w:]+)(?: as (?P<name>\w+))?(?: except (?P<kept>[\w ]+))?")


def write_adaptors(bindings, unit, list_path):
    factories = []
    for number, line in enumerate(read_text(list_path).splitlines(), 1):
        line = " ".join(line.partition("#")[0].split())
        if not line:
            continue
        entry = LINE.fullmatch(line)
        adapted = entry and _find_type(bindings.catalog, entry["type"])
        if not adapted:
            raise WeaveError(f"{list_path}:{number}: error: '{line}' does not name one class of the game")
        name = entry["name"] or entry["type"].split("::")[-1] + "Adaptor"
        _write_adaptor(bindings, unit, len(factories), name, adapted, (entry["kept"] or "").split())
        factories.append(f'describe::FactoryOf<::{name}::Adaptor, {spell(adapted)}>("{name}", '
                         f"{bindings.refer(unit, adapted)})")
    if factories:
        unit.declarations.add(f"namespace {{ extern const AdaptorFactory factories[{len(factories)}]; }}")
        unit.epilogue += ["namespace reflection::woven { namespace {",
                          "constinit const AdaptorFactory factories[] = {\n    " + ",\n    ".join(factories) + "};",
                          "const Adaptor::Registration adaptors(factories);", "} }"]


def _find_type(catalog, name):
    """Its namespace may be left out."""
    if name == "Bytes":
        return BYTES
    found = [name] if name in catalog.records else [each for each in catalog.records if each.endswith("::" + name)]
    return CppType(found[0]) if len(found) == 1 else None


def _virtual_operations(catalog, record):
    """By signature, the class's own before those that it inherits."""
    found = {}
    if record and record.name != OBJECT.name:
        for each in record.operations:
            if each.virtual:
                found[(each.name, each.const, *(parameter.type for parameter in each.parameters))] = each
        for base in record.bases:
            found = found | _virtual_operations(catalog, catalog.record(base)) | found
    return found


def _write_adaptor(bindings, unit, index, name, adapted, kept):
    unit.includes |= bindings.catalog.headers_for(adapted)
    unit.epilogue += [f"struct {name} {{ class Adaptor; }};",
                      f"class {name}::Adaptor final : public reflection::describe::AdaptorOf<{spell(adapted)}> {{",
                      "public:", f"    Adaptor() : AdaptorOf(reflection::woven::factories[{index}]) {{}}"]
    names = []
    for operation in _virtual_operations(bindings.catalog, bindings.catalog.record(adapted)).values():
        if operation.name not in kept and not operation.final:
            cache = f"m{operation.name}Method{names.count(operation.name) or ''}"
            names.append(operation.name)
            unit.epilogue += _forwarder(bindings, unit, f"{name}_{cache}", cache, adapted, operation)
    unit.epilogue.append("};")


def _forwarder(bindings, unit, signature, cache, adapted, operation):
    types = [each.type for each in operation.parameters]
    unit.includes.update(*map(bindings.catalog.headers_for, types + [operation.result]))
    rows = [bindings.parameter(unit, each.name, each.type) for each in operation.parameters]
    unit.lines.append(f"static constexpr Signature {signature} = {bindings.signature(unit, operation.result, rows)};")

    result = spell(operation.result)
    if operation.result == VOID:
        missing = ""
    elif operation.pure:
        missing = f"reflection::describe::MissingResult<{result}>()"
    else:
        forwarded = ", ".join(f"static_cast<decltype(p{index})&&>(p{index})" for index in range(len(types)))
        missing = f"{spell(adapted)}::{operation.name}({forwarded})"
    parameters = ", ".join(f"{spell(each)} p{index}" for index, each in enumerate(types))
    addresses = "".join(f"(void*)&p{index}, " for index in range(len(types)))
    return [f"    {result} {operation.name}({parameters}){' const' * operation.const} override {{",
            f'        if (!LookUpModuleMethod({cache}, "{operation.name}", {len(types)})) return {missing};',
            f"        void* const arguments[] = {{{addresses}nullptr}};",
            f"        return reflection::TakeResult<{result}>(",
            f"            CallModuleMethod({cache}, reflection::woven::{signature}, arguments));",
            "    }", f"    mutable MethodCache {cache};"]
