"""`make screenshots` end to end: the script walks the real game to every picture it promises and writes
each as a small PNG of the window's size."""

import shutil
import struct
import tempfile
import unittest
from contextlib import redirect_stdout
from io import StringIO
from pathlib import Path

from support import GameTestCase
import screenshots

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PALETTE = 3  # the colour type of an indexed PNG


def header(path):
    """(width, height, colour type) from a PNG's IHDR chunk."""
    data = path.read_bytes()[:26]
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        raise AssertionError("%s is not a PNG" % path)
    width, height, _, colour_type = struct.unpack(">IIBB", data[16:26])
    return width, height, colour_type


class ScreenshotsTest(GameTestCase):
    def test_every_picture_is_taken_at_the_window_size(self):
        if not shutil.which("pngquant"):
            self.skipTest("pngquant is not installed (scripts/install-deps.sh installs it)")
        with tempfile.TemporaryDirectory(prefix="blockgrid-shots-test-") as out:
            printed = StringIO()
            with redirect_stdout(printed):
                code = screenshots.main(["--out", out, "--window", "270x480"])
            self.assertEqual(code, 0, printed.getvalue())
            names = sorted(path.name for path in Path(out).iterdir())
            self.assertEqual(names, ["bomb.png", "classic.png", "gameover.png", "home.png", "survival.png"])
            for name in names:
                self.assertEqual(header(Path(out) / name), (270, 480, PALETTE), name)


if __name__ == "__main__":
    unittest.main()
