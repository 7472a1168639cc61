"""Writes the compile commands that clang-tidy reads: those of a build folder, turned towards the sources as written.

The build compiles the game's woven copies, not its sources; their commands serve for the sources they were copied
from, with the sources' folders in place of the copies'. Generated files are left out, and so are the warning options
that only g++ knows. A precompiled header is included as the header it was made from, copied away from g++'s
compiled one, which clang would try to read.

    python3 tools/tidy_database.py BUILD OUTPUT   # prints the sources, one a line
"""
import json
import os
import pathlib
import re
import shlex
import sys

# Options that clang cannot take from these commands: g++'s precompiled headers, its own warnings and inliner
# settings, warnings as errors.
DROPPED = {"-fpch-preprocess", "-Winvalid-pch", "-Werror", "-Wno-restrict", "-fno-partial-inlining"}
# The name that CMake gives the header a precompiled one is made from.
PRECOMPILED = "cmake_pch.hxx"


def woven_roots(build):
    """Maps each woven library's folder of copies to the folder of its sources, as a copy's #line directive names."""
    roots = {}
    for copies in sorted((build / "woven").glob("*/src")):
        for copy in sorted(copies.rglob("*.cpp")):
            match = re.search(r'^#line 1 "(.+)"$', copy.read_text(), re.MULTILINE)
            if match:
                source = pathlib.Path(os.path.normpath(build / match.group(1)))
                roots[copies] = pathlib.Path(str(source)[: -len(str(copy.relative_to(copies)))])
                break
    return roots


def included(header, build, output):
    """A copy of the header that a precompiled one was made from, in a folder without the compiled one."""
    copy = output / "headers" / pathlib.Path(header).relative_to(build)
    if not copy.exists() or copy.read_bytes() != pathlib.Path(header).read_bytes():
        copy.parent.mkdir(parents=True, exist_ok=True)
        copy.write_bytes(pathlib.Path(header).read_bytes())
    return str(copy)


def turned(arguments, roots, build, output):
    """The arguments with the sources' folders for the copies' ones and without what clang cannot take."""
    result = []
    for index, argument in enumerate(arguments):
        if argument in DROPPED:
            continue
        if index > 0 and arguments[index - 1] == "-include" and argument.endswith(PRECOMPILED):
            argument = included(argument, build, output)
        if argument.startswith("-I") and pathlib.Path(argument[2:]) in roots:
            result += ["-I" + str(roots[pathlib.Path(argument[2:])]), "-I" + str(build / "generated")]
            continue
        result.append(argument)
    return result + ["-Wno-unknown-warning-option"]


def main(build, output):
    build = pathlib.Path(build).resolve()
    output = pathlib.Path(output).resolve()
    roots = woven_roots(build)
    entries = []
    for entry in json.loads((build / "compile_commands.json").read_text()):
        source = pathlib.Path(entry["file"])
        copies = next((copies for copies in roots if copies in source.parents), None)
        if copies:
            source = roots[copies] / source.relative_to(copies)
        elif build in source.parents:
            continue  # generated
        arguments = turned(entry.get("arguments") or shlex.split(entry["command"]), roots, build, output)
        if "-o" in arguments:
            del arguments[arguments.index("-o") : arguments.index("-o") + 2]
        arguments = [a for a in arguments if a not in ("-c", entry["file"])] + ["-c", str(source)]
        entries.append({"directory": entry["directory"], "file": str(source), "arguments": arguments})

    output.mkdir(parents=True, exist_ok=True)
    # Written whole and then put in place, for a run that is reading the last one.
    (output / "compile_commands.json.new").write_text(json.dumps(entries, indent=1) + "\n")
    (output / "compile_commands.json.new").replace(output / "compile_commands.json")
    for entry in entries:
        print(entry["file"])


if __name__ == "__main__":
    main(*sys.argv[1:])
