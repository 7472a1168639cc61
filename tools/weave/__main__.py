"""Run by cmake/weave.cmake in the build folder, to which all paths are relative."""
import argparse
import gc
import os
import pathlib
import sys

from .adaptors import write_adaptors
from .bindings import Bindings, unit_name
from .catalog import Catalog, is_platform
from .model import WeaveError
from .project import Project, load_state, read_text, save_state, write_if_changed
from .slots import SlotPlan
from .unimplemented import without_unimplemented
from .weaver import Weaver

ADAPTORS = "adaptors"


def parse_arguments():
    parser = argparse.ArgumentParser(prog="weave", description="Writes slots, bindings and adaptors.")
    parser.add_argument("--root", required=True, help="the folder that includes are relative to")
    parser.add_argument("--generated", action="append", default=[], help="a folder that has some of the root's files")
    parser.add_argument("--files", required=True, help="a list of the headers and sources below the root, one a line")
    parser.add_argument("--output", required=True, help="gets src/, bindings/ and slots.txt")
    parser.add_argument("--adaptors", help="the list of adapted types")
    parser.add_argument("--extends", help="the output folder of a tree that this one includes and is linked with")
    parser.add_argument("--no-slots", action="store_true", help="leave the slot tests out")
    return parser.parse_args()


def weave(options):
    base = load_state(options.extends) if options.extends else {}
    names = read_text(options.files).split()
    folders = [options.root, *options.generated, *base.get("folders", ())]
    project = Project(folders, names, load_state(options.output).get("files", {}))
    woven = [name for name in names if not is_platform(name)]
    headers, left_out = without_unimplemented(project, project.headers(), woven)
    all_headers = base.get("headers", {}) | headers
    catalog = Catalog(all_headers)
    plan = SlotPlan(project, catalog, headers, woven)

    weaver = Weaver(project, catalog)
    if not options.no_slots:
        for members in plan.classes.values():
            weaver.add_slots(members)

    described = set(base.get("described", ()))
    bindings = Bindings(catalog, plan, {*map(unit_name, headers), ADAPTORS}, described)
    bindings.describe_headers(headers)
    if options.adaptors:
        write_adaptors(bindings, bindings.units[ADAPTORS], options.adaptors)
    bindings.finish()

    write_folder(os.path.join(options.output, "src"), {name: weaver.text(name) for name in woven})
    write_folder(os.path.join(options.output, "bindings"),
                 {f"{name}.cpp": unit.text() for name, unit in bindings.units.items()})
    report = plan.report() + left_out + bindings.skipped
    write_if_changed(os.path.join(options.output, "slots.txt"), "".join(f"{line}\n" for line in report))
    save_state(options.output,
               {"files": project.state, "folders": project.folders, "headers": all_headers, "described": described})


def write_folder(folder, texts):
    """The copy of a header that is gone must go too, or it could still be included."""
    for name, text in texts.items():
        write_if_changed(os.path.join(folder, name), text)
    for path in pathlib.Path(folder).rglob("*.*"):
        if path.is_file() and path.relative_to(folder).as_posix() not in texts:
            path.unlink()


if __name__ == "__main__":
    gc.disable()  # A run is short and frees next to nothing.
    try:
        weave(parse_arguments())
    except WeaveError as error:
        sys.exit(str(error))
