"""The same seed and the same commands give the same replies, byte for byte; another seed another game."""

import unittest

from support import GameTestCase
from bot import Bot


class DeterminismTest(GameTestCase):
    def test_same_seed_and_commands_replay_identically(self):
        first = self.start(seed=31, data_dir=self.data_dir / "first")
        bot = Bot(first, "survival", watch_videos=True)
        bot.play_game()
        bot.play_game()
        self.assertGreater(bot.videos, 0)  # the ad service's timing is part of what must repeat
        first.close()
        # Every reply must match: the command list includes the waits, the video and the state reads.
        commands, replies = list(first.sent), list(first.replies)

        second = self.start(seed=31, data_dir=self.data_dir / "second")
        for line in commands:
            second.send_line(line, check=False)
        self.assertEqual(second.replies, replies)

        other = self.start(seed=32, data_dir=self.data_dir / "other")
        for line in commands[:40]:
            other.send_line(line, check=False)
        self.assertNotEqual(other.replies, replies[:40])


if __name__ == "__main__":
    unittest.main()
