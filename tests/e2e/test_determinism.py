"""The same seed and the same commands give the same replies, byte for byte, whether every frame is drawn
or not; another seed deals another game."""

import json
import unittest

from support import GameTestCase
from bot import Bot

DRAWN_SECONDS = 15  # of game time replayed with every frame drawn (software GL is slow)


class DeterminismTest(GameTestCase):
    def replay(self, name, commands, seed=31, **options):
        game = self.start(seed=seed, data_dir=self.data_dir / name, **options)
        for line in commands:
            game.send_line(line, check=False)
        return game.replies

    def test_same_seed_and_commands_replay_identically(self):
        first = self.start(seed=31, data_dir=self.data_dir / "first")
        bot = Bot(first, "survival", watch_videos=True)
        bot.play_game()
        bot.play_game()
        self.assertGreater(bot.videos, 0)  # the ad service's timing is part of what must repeat
        first.close()
        # The command list holds the waits, the videos and the state reads: every reply must match.
        commands, replies = list(first.sent), list(first.replies)

        self.assertEqual(self.replay("second", commands), replies)

        drawn = next(i for i, reply in enumerate(replies) if json.loads(reply).get("time", 0) > DRAWN_SECONDS)
        self.assertEqual(self.replay("drawn", commands[:drawn], draw=True), replies[:drawn])

        self.assertNotEqual(self.replay("other", commands[:40], seed=32), replies[:40])


if __name__ == "__main__":
    unittest.main()
