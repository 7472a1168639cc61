"""The files of one woven tree, and what is remembered of them so that only changed ones are read again."""
import functools
import hashlib
import os
import pathlib
import pickle
import re

from . import definitions

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
STATE = "state.pickle"


def digest(*texts):
    return hashlib.sha1("\0".join(texts).encode()).hexdigest()


def read_text(path):
    """One character for each byte, so that offsets agree with libclang's and any text is written back as it was."""
    return pathlib.Path(path).read_bytes().decode("latin-1")


def write_if_changed(path, text):
    path, data = pathlib.Path(path), text.encode("latin-1")
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def load_state(folder):
    """What an earlier run of this same tool left in a folder; nothing when there is none."""
    try:
        with open(os.path.join(folder, STATE), "rb") as file:
            return pickle.load(file) if pickle.load(file) == _tool_version() else {}
    except (OSError, EOFError, pickle.PickleError):
        return {}


def save_state(folder, state):
    path = os.path.join(folder, STATE)
    with open(path + ".new", "wb") as file:
        pickle.dump(_tool_version(), file)
        pickle.dump(state, file)
    os.replace(path + ".new", path)


@functools.cache
def _tool_version():
    return digest(*map(read_text, sorted(pathlib.Path(__file__).parent.glob("*.py"))))


class Project:
    """Files are named as they are included: by their path below one of `folders`, the first of which is the root."""

    def __init__(self, folders, names, remembered):
        self.folders = folders
        self.names = names
        self.remembered = remembered
        self.state = {}
        self.text = functools.cache(lambda name: read_text(self.path(name)))
        self.fingerprints = {}

    def path(self, name):
        return next(filter(os.path.exists, (os.path.join(folder, name) for folder in self.folders)), None)

    def line_of(self, name, offset):
        return self.text(name).count("\n", 0, offset) + 1

    def fingerprint(self, name):
        """Changes when the header or one that it includes does."""
        if name not in self.fingerprints:
            self.fingerprints[name] = ""  # Ends a cycle.
            text = self.text(name)
            found = (self.find_include(name, include) for include in INCLUDE.findall(text))
            self.fingerprints[name] = digest(name, text, *(self.fingerprint(include) for include in found if include))
        return self.fingerprints[name]

    def find_include(self, includer, include):
        return next(filter(self.path, (os.path.join(os.path.dirname(includer), include), include)), None)

    def headers(self):
        """What each header declares."""
        keys = {name: ("header", self.fingerprint(name)) for name in self.names if name.endswith(".h")}
        stale = {name: self.path(name) for name, key in keys.items() if key not in self.remembered}
        if stale:
            from .header_reader import read_headers  # Loading libclang is not worth it when no header has changed.
            self.remembered.update({keys[name]: header for name, header in read_headers(stale, self.folders).items()})
        return {name: self.keep(key) for name, key in keys.items()}

    def scan(self, name):
        key = ("scan", digest(self.text(name)))
        if key not in self.remembered:
            self.remembered[key] = definitions.scan(self.text(name))
        return self.keep(key)

    def keep(self, key):
        self.state[key] = self.remembered[key]
        return self.state[key]
