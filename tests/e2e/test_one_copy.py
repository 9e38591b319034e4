"""One running copy per data folder: a second start on the same folder says so and exits 1 without touching
it; the first plays on and keeps its best; once the first has ended, killed or not, the folder is free."""

import os
import signal
import subprocess
import unittest

from support import GameTestCase
from bot import Bot


class OneCopyTest(GameTestCase):
    def second_copy(self):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        return subprocess.run([os.environ["BLOCKGRID_BINARY"], "--automation", "--data-dir", str(self.data_dir)],
                              input='{"cmd":"state"}\n', capture_output=True, text=True, env=env, timeout=60)

    def test_a_second_copy_on_the_same_folder_is_refused_and_the_first_keeps_its_best(self):
        first = self.start(seed=11)
        first.wait("scene:home", 30)
        refused = self.second_copy()
        self.assertEqual(refused.returncode, 1)
        self.assertIn("already running", refused.stderr)
        self.assertIn(str(first.process.pid), refused.stderr)
        self.assertEqual(refused.stdout, "", "the refused copy answers nothing")
        Bot(first, "classic", watch_videos=False).play_game()
        first.tap("home.classic")
        first.wait("scene:game", 10)
        best = first.state()["best"]
        self.assertGreater(best, 0)
        self.assertEqual(self.second_copy().returncode, 1, "still refused while the first runs")
        first.quit()
        self.assertEqual(first.close(), 0)
        with self.start(seed=12) as after:
            after.wait("scene:home", 30)
            after.tap("home.classic")
            after.wait("scene:game", 10)
            self.assertEqual(after.state()["best"], best)

    def test_a_copy_that_was_killed_leaves_the_folder_free(self):
        killed = self.start()
        killed.wait("scene:home", 30)
        killed.process.send_signal(signal.SIGKILL)
        killed.process.wait()
        with self.start() as next_copy:
            self.assertEqual(next_copy.wait("scene:home", 30)["ok"], True)


if __name__ == "__main__":
    unittest.main()
