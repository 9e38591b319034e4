"""A screenshot asked for at a path that holds a folder, a FIFO or a device is refused with a reason, and
whatever is there stays as it was; a regular file or a new one is written."""

import os
import stat
import unittest

from support import GameTestCase


class OddPathsTest(GameTestCase):
    def test_a_screenshot_replaces_only_a_regular_file(self):
        scratch = self.data_dir.parent
        fifo, folder, link = scratch / "fifo.png", scratch / "folder.png", scratch / "null.png"
        os.mkfifo(fifo)
        folder.mkdir()
        link.symlink_to("/dev/null")
        with self.start() as game:
            game.wait("scene:home", 30)
            for path, what in ((fifo, "a FIFO"), (folder, "a folder"), (link, "a device")):
                with self.subTest(what=what):
                    reply = game.send({"cmd": "screenshot", "file": str(path)}, check=False)
                    self.assertFalse(reply["ok"])
                    self.assertIn(str(path), reply["error"])
            self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
            self.assertTrue(folder.is_dir())
            self.assertEqual(os.readlink(link), "/dev/null")
            regular = scratch / "shot.png"
            regular.write_bytes(b"old")
            self.assertTrue(game.screenshot(regular)["ok"])
            self.assertEqual(regular.read_bytes()[:4], b"\x89PNG")
            game.quit()
        log = self.logs[-1].read_text(errors="replace")
        for what in ("is a FIFO", "is a folder", "is a device"):
            self.assertIn(what, log)


if __name__ == "__main__":
    unittest.main()
