"""Checks that each folder of src/ includes only what it may: earlier layers, and system libraries only in backends."""
import pathlib
import re
import sys

LAYERS = [
    {"platform"},
    {"framework"},
    {"resources"},
    {"config"},
    {"server_client"},
    {"battle", "combat", "effects", "runestones", "progression", "presentation"},
    {"hotupdate"},
    {"boot"},
    {"app"},
]
RANK = {folder: rank for rank, layer in enumerate(LAYERS) for folder in layer}
BACKENDS = "platform/backends/"
BACKEND_LIBRARY = re.compile(r"SDL|GLES|EGL/|GL/|curl/|boost/|sqlite3|zip\.h|openssl/|lua|lauxlib|tiny_gltf|vorbis")
INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)')


def fault(source, bracket, header):
    """What is wrong with `source` (a path below src/) including `header`, or None."""
    in_backends = source.startswith(BACKENDS)
    if bracket == "<":
        return "only backends include this library" if BACKEND_LIBRARY.match(header) and not in_backends else None
    own, other = source.split("/")[0], header.split("/")[0]
    if own not in RANK or other not in RANK:
        return "not a known folder of src/"
    if RANK[other] > RANK[own]:
        return f"{own}/ comes before {other}/"
    if header.startswith(BACKENDS) and own not in ("platform", "app"):
        return "the game does not know its backends"
    return None


def main(root):
    faults = []
    for path in sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            include = INCLUDE.match(line)
            if include and (reason := fault(path.relative_to(root).as_posix(), *include.groups())):
                faults.append(f"{path}:{number}: {include[2]}: {reason}")
    return "\n".join(faults) or None


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
