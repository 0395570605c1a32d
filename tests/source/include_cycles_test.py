#!/usr/bin/env python3
"""The include-cycle script on small folders of made-up classes."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "include-cycles"


def run(files, *options):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            (Path(folder) / name).write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), folder, *options], capture_output=True, text=True)
        return done.returncode, done.stdout


class IncludeCycles(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, files, options, exit status, lines that must be printed)
            ("no cycle", {"A.h": '#include "B.h"\n', "A.cpp": '#include "A.h"\n', "B.h": ""}, [], 0, ["no include cycle"]),
            ("a loop through two sources",
             {"A.h": "", "A.cpp": '#include "B.h"\n', "B.h": "", "B.cpp": '#include "A.h"\n'}, [], 1,
             ["cycle: A B", "e.g. A -> B -> A"]),
            ("a source without a header belongs to the class named by its prefix",
             {"Shop.h": "", "ShopDoors.cpp": '#include "Door.h"\n', "Door.h": "", "Door.cpp": '#include "Shop.h"\n'},
             [], 1, ["cycle: Door Shop"]),
            ("system and engine headers are no classes of the folder",
             {"A.h": "#include <vector>\n#include \"engine/Node.h\"\n", "Node.h": '#include "A.h"\n'}, [], 0, []),
            ("a three-class loop, and a separate one",
             {"A.h": '#include "B.h"\n', "B.h": '#include "C.h"\n', "C.h": '#include "A.h"\n',
              "D.h": '#include "E.h"\n', "E.h": '#include "D.h"\n'}, [], 1,
             ["cycle: A B C", "e.g. A -> B -> C -> A", "cycle: D E"]),
            ("only watched classes fail, every cycle is printed",
             {"A.h": '#include "B.h"\n', "B.h": '#include "A.h"\n', "C.h": ""}, ["--fail-on", "C"], 0, ["cycle: A B"]),
            ("a watched class in a cycle fails",
             {"A.h": '#include "B.h"\n', "B.h": '#include "A.h"\n'}, ["--fail-on", "B"], 1, ["cycle: A B"]),
        ]
        for what, files, options, status, lines in cases:
            with self.subTest(what):
                code, out = run(files, *options)
                self.assertEqual(code, status, out)
                for line in lines:
                    self.assertIn(line, out)

    def test_missing_folder(self):
        done = subprocess.run([sys.executable, str(SCRIPT), "/nonexistent-folder"], capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    unittest.main()
