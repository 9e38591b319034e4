"""SIGINT and SIGTERM end an automation session at once, waiting for no further input: the game in progress
is saved and the process exits with 128 + the signal."""

import os
import signal
import unittest

from support import GameTestCase
from bot import Bot, ranked_moves


def another_thread(pid):
    """One of the process's threads other than the main one: a signal sent to it is handled there, so a main
    thread blocked in a read is not interrupted by it."""
    threads = sorted(int(task) for task in os.listdir("/proc/%d/task" % pid) if int(task) != pid)
    return threads[-1] if threads else pid


class SignalTest(GameTestCase):
    def test_a_signal_right_after_a_reply_ends_the_session_and_the_moves_are_kept(self):
        for number in range(6):
            sent = (signal.SIGINT, signal.SIGTERM)[number % 2]
            with self.subTest(trial=number, signal=sent.name):
                folder = self.data_dir / str(number)
                game = self.start(seed=20 + number, data_dir=folder)
                bot = Bot(game, "classic", watch_videos=False)
                bot.open_mode()
                bot.run_until(lambda state: not state["tutorial"] and not state["busy"])
                for _ in range(2):
                    self.assertTrue(game.place(*ranked_moves(game.state())[0])["placed"])
                saved = game.state()
                # And no more input: standard input stays open.
                os.kill(another_thread(game.process.pid) if number >= 2 else game.process.pid, sent)
                self.assertEqual(game.process.wait(timeout=10), 128 + sent)
                game.close()
                with self.start(seed=99, data_dir=folder) as again:
                    again.wait("scene:home")
                    again.tap("home.classic")
                    again.wait("scene:game")
                    again.wait("idle")
                    resumed = again.state()
                    for field in ("score", "board", "marks", "tray"):
                        self.assertEqual(resumed[field], saved[field], field)


if __name__ == "__main__":
    unittest.main()
