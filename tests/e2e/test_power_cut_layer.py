"""The power-cut layer the power trials run the game on: what was synced survives the cut, nothing written
after the last sync does, and the process ends at the armed operation."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

CUT_STATUS = 77
WRITER = textwrap.dedent("""
    import os, sys
    folder, arm = sys.argv[1], sys.argv[2]
    kept = os.open(os.path.join(folder, "kept"), os.O_RDWR | os.O_CREAT, 0o644)
    os.write(kept, b"synced ")
    os.fsync(kept)
    os.write(kept, b"unsynced")            # never synced: taken back
    os.ftruncate(kept, 3)                  # nor is this
    grown = os.open(os.path.join(folder, "new"), os.O_WRONLY | os.O_CREAT, 0o644)
    os.write(grown, b"never synced")       # a new file keeps no byte
    open(arm, "w").write("2")
    os.pwrite(kept, b"x", 0)               # the first operation after arming happens
    os.fsync(kept)                         # the second is the cut: this sync never comes
    print("still running", flush=True)
""")


class PowerCutLayerTest(unittest.TestCase):
    def test_only_what_was_synced_survives_the_cut(self):
        shim = os.environ.get("POWERCUT_LIBRARY")
        if not shim:
            self.skipTest("POWERCUT_LIBRARY is not set (ctest sets it)")
        with tempfile.TemporaryDirectory(prefix="blockgrid-powercut-") as scratch:
            folder = Path(scratch) / "data"
            folder.mkdir()
            arm = Path(scratch) / "arm"
            env = dict(os.environ, LD_PRELOAD=shim, POWERCUT_DIR=str(folder), POWERCUT_ARM=str(arm))
            run = subprocess.run([sys.executable, "-c", WRITER, str(folder), str(arm)], env=env,
                                 capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, CUT_STATUS, run.stderr)
            self.assertEqual(run.stdout, "")
            self.assertEqual((folder / "kept").read_bytes(), b"synced ")
            self.assertEqual((folder / "new").read_bytes(), b"")


if __name__ == "__main__":
    unittest.main()
