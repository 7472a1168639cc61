"""Runs tools/weave on small trees, for what a compiled fixture cannot show."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

DOOR = """#pragma once
class Door {
public:
    void Open(int speed);
    void Open(float speed);
    constexpr int Width() const { return 1; }
    virtual void Knock() = 0;
};
"""
DOOR_SOURCE = '#include "game/door.h"\nvoid Door::Open(int) {}\nvoid Door::Open(float) {}\n'
LIFT = """#pragma once
struct alpha {};
struct Beta {};
class Lift {
public:
    void Move(int& floor, int speed) {}
    void Move(int floor, int speed) {}
    void Load(Beta cargo) {}
    void Load(alpha cargo) {}
};
"""


class ToolTest(unittest.TestCase):
    def setUp(self):
        temporary = tempfile.TemporaryDirectory()
        self.addCleanup(temporary.cleanup)
        self.folder = pathlib.Path(temporary.name)
        (self.folder / "src/game").mkdir(parents=True)

    def weave(self, files, *options):
        for name, text in files.items():
            (self.folder / "src/game" / name).write_text(text)
        (self.folder / "files.txt").write_text("".join(f"game/{name}\n" for name in files))
        command = [sys.executable, "-m", "weave", "--root", "src", "--files", "files.txt", "--output", "out", *options]
        return subprocess.run(command, cwd=self.folder, capture_output=True, text=True, check=False)

    def outputs(self):
        """Which of them a run has written shows in their times."""
        paths = [path for path in (self.folder / "out").rglob("*") if path.suffix in (".h", ".cpp")]
        return {path.relative_to(self.folder).as_posix(): path.stat().st_mtime_ns for path in paths}

    def test_lists_each_slot_and_the_reason_for_each_operation_without_one(self):
        self.weave({"door.h": DOOR, "door.cpp": DOOR_SOURCE})
        self.assertEqual((self.folder / "out/slots.txt").read_text().splitlines(), [
            "Door.Knock()\tno slot: it has no body",
            "Door.Open(int)\t__Hotfix_Open_0\tplain",
            "Door.Open(float)\t__Hotfix_Open_1\tplain",
            "Door.Width()\tno slot: it may run at compile time",
            "Door.ctor()\tno slot: the compiler writes it",
        ])

    def test_overloads_of_one_length_sort_marks_before_letters_and_letters_without_case(self):
        self.weave({"lift.h": LIFT})
        slots = [line.split("\t")[:2] for line in (self.folder / "out/slots.txt").read_text().splitlines()]
        self.assertEqual([slot for slot in slots if not slot[0].startswith("Lift.ctor")], [
            ["Lift.Load(alpha)", "__Hotfix_Load_0"],
            ["Lift.Load(Beta)", "__Hotfix_Load_1"],
            ["Lift.Move(int, int)", "__Hotfix_Move_0"],
            ["Lift.Move(int &, int)", "__Hotfix_Move_1"],
        ])

    def test_a_fault_stops_the_build_and_names_its_file_and_line(self):
        cases = [
            ({"a.h": "class A {\n    void Say(const char* text) {}\n};"}, r"src/game/a.h:2: error: A::Say .* 'text'"),
            ({"a.h": "class A {\n\n    void Sum(int, ...) {}\n};"}, r"src/game/a.h:3: error: A::Sum .* argument list"),
            ({"a.h": "class A {\n    Missing m_field;\n};"}, r"src/game/a.h:2:\d+: error: unknown type"),
            ({"door.h": DOOR, "door.cpp": "using Real = float;\nvoid Door::Open(Real) {}"},
             r"src/game/door.cpp:2: error: cannot tell which overload of Open"),
        ]
        for files, message in cases:
            with self.subTest(message):
                result = self.weave(files)
                self.assertNotEqual(result.returncode, 0)
                self.assertRegex(result.stderr, message)

    def test_an_edit_rewrites_only_its_own_copy_and_a_removed_file_loses_its_copy(self):
        self.weave({"door.h": DOOR, "door.cpp": DOOR_SOURCE, "old.h": ""})
        before = self.outputs()
        self.weave({"door.h": DOOR, "door.cpp": "// Edited.\n" + DOOR_SOURCE, "old.h": ""})
        self.assertEqual([name for name, time in self.outputs().items() if time != before[name]],
                         ["out/src/game/door.cpp"])

        self.weave({"door.h": DOOR, "door.cpp": DOOR_SOURCE})
        self.assertNotIn("out/src/game/old.h", self.outputs())

    def test_a_header_is_read_again_when_one_that_it_includes_changes(self):
        user = '#include "game/size.h"\nclass A { void Grow(Size size) {} };'
        self.weave({"a.h": user, "size.h": "#pragma once\nusing Size = int;"})
        self.weave({"a.h": user, "size.h": "#pragma once\nstruct Size {};"})
        self.assertIn("A.Grow(Size)\t__Hotfix_Grow\tlist", (self.folder / "out/slots.txt").read_text())

    def test_without_slots_a_copy_is_its_source(self):
        self.weave({"door.h": DOOR, "door.cpp": DOOR_SOURCE}, "--no-slots")
        self.assertEqual((self.folder / "out/src/game/door.cpp").read_text(),
                         '#line 1 "src/game/door.cpp"\n' + DOOR_SOURCE)


if __name__ == "__main__":
    unittest.main()
