#!/usr/bin/env python3
"""The layer check (scripts/check-layers): the real tree passes it, and an
upward include planted in a copy of the real tree fails it, naming the file
and line."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-layers")

# (folder the include is planted in, sub-folders left out when the file is
# picked, the include line, whether the check must fail)
CASES = [
    ("common", [], '#include "session/TdmClient.h"', True),
    ("protocol", [], '#include "db/engine/Engine.h"', True),
    ("db", [], '#include "server/session/MethodTable.h"', True),
    ("print", [], '#include "forms/print/FormPrint.h"', True),
    ("controls/dataset", [], '#include "controls/grid/QmxGrid.h"', True),
    ("controls/grid", [], '#include "session/TdmClient.h"', True),
    ("session/messages", [], '#include "session/services/ResultCodes.h"', True),
    ("session/services", [], '#include "session/TdmClient.h"', True),
    ("session", ["session/messages", "session/services"], '#include "forms/base/TLedraForm.h"', True),
    ("session", ["session/messages", "session/services"], '#include "controls/grid/QmxGrid.h"', True),
    ("session", ["session/messages", "session/services"], '#include <forms/base/TLedraForm.h>', True),
    ("session/dispatch", [], '#include "../../forms/base/TLedraForm.h"', True),
    ("forms", [], '#include "modules/bills/BillActions.h"', True),
    ("modules", [], '#include "client/main/TfrmMain.h"', True),
    ("report/engine", [], '#include "session/TdmClient.h"', True),
    # Downward includes, and an include that is only a comment, pass.
    ("forms", [], '#include "session/TdmClient.h"', False),
    ("session", ["session/messages", "session/services"], '#include "controls/dataset/QueryDataSet.h"', False),
    ("client", [], '#include "modules/bills/BillActions.h"', False),
    ("session", ["session/messages", "session/services"], '// #include "forms/base/TLedraForm.h"', False),
]


def run_check(root):
    return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)


def pick_file(src, folder, left_out):
    """The first source file (in name order) under src/<folder> but not
    under the folders left out."""
    base = os.path.join(src, folder)
    for directory, subdirs, names in os.walk(base):
        subdirs.sort()
        rel = os.path.relpath(directory, src).replace(os.sep, "/")
        if any(rel == f or rel.startswith(f + "/") for f in left_out):
            continue
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                return os.path.join(directory, name)
    raise AssertionError(f"no source file under src/{folder}")


class LayerCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="ledra-layers-")
        cls.src = os.path.join(cls.tmp, "src")
        shutil.copytree(os.path.join(ROOT, "src"), cls.src,
                        ignore=lambda d, names: [n for n in names if os.path.isfile(os.path.join(d, n))
                                                 and not n.endswith((".cpp", ".h"))])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_the_real_tree_passes(self):
        result = run_check(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_copy_passes_before_anything_is_planted(self):
        result = run_check(self.tmp)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_planted_includes(self):
        for folder, left_out, line, must_fail in CASES:
            with self.subTest(folder=folder, line=line):
                header = line.split('"')[1] if '"' in line else line.split("<")[1].rstrip(">")
                path = pick_file(self.src, folder, left_out)
                target = os.path.normpath(os.path.join(os.path.dirname(path), header)) \
                    if header.startswith("..") else os.path.join(self.src, header)
                self.assertTrue(os.path.isfile(target), f"the planted header {header} exists")
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                try:
                    planted = original if original.endswith("\n") else original + "\n"
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(planted + line + "\n")
                    number = planted.count("\n") + 1
                    result = run_check(self.tmp)
                finally:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original)
                rel = "src/" + os.path.relpath(path, self.src).replace(os.sep, "/")
                if must_fail:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(f"{rel}:{number}: ", result.stdout)
                    self.assertEqual(len([l for l in result.stdout.splitlines() if l.startswith("src/")]), 1,
                                     result.stdout)
                else:
                    self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_folder_without_a_layer_fails(self):
        folder = os.path.join(self.src, "newarea")
        os.makedirs(folder)
        try:
            with open(os.path.join(folder, "Thing.cpp"), "w", encoding="utf-8") as f:
                f.write('#include "common/data/DataPacket.h"\n')
            result = run_check(self.tmp)
        finally:
            shutil.rmtree(folder)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("src/newarea/Thing.cpp: the folder has no layer", result.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
