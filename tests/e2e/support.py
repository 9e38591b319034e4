"""What every end-to-end test shares: the game binary ($BLOCKGRID_BINARY), a fresh data folder per test and
the automation client of tools/automation."""

import os
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "automation"))
from blockgrid import Game, button_ids  # noqa: E402,F401  (re-exported for the tests)
from bot import ranked_moves  # noqa: E402


class GameTestCase(unittest.TestCase):
    """Starts game processes on a data folder of the test's own; their logs are shown when the test fails."""

    def setUp(self):
        if not os.environ.get("BLOCKGRID_BINARY"):
            self.skipTest("BLOCKGRID_BINARY is not set (ctest sets it)")

    def run(self, result=None):
        with tempfile.TemporaryDirectory(prefix="blockgrid-e2e-") as folder:
            self.data_dir, self.logs = Path(folder) / "data", []
            problems = self.problems(result)
            result = super().run(result) or result
            if self.problems(result) > problems:
                self.print_logs()
        return result

    @staticmethod
    def problems(result):
        return len(result.failures) + len(result.errors) if result else 0

    def print_logs(self):
        for log in self.logs:
            if log.exists():
                tail = "".join(log.read_text(errors="replace").splitlines(True)[-20:])
                print("--- %s, last lines:\n%s" % (log.name, tail), file=sys.stderr)

    def start(self, seed=7, data_dir=None, **options):
        """A game process; it is ended (end of input) when the test finishes, if the test has not."""
        log = self.data_dir.parent / ("game%d.log" % len(self.logs))
        self.logs.append(log)
        game = Game(seed=seed, data_dir=data_dir or self.data_dir, log=log, **options)
        self.addCleanup(self.stop, game)
        return game

    def stop(self, game):
        game.close()  # again is harmless: it also closes the pipes and the log of a process that ended

    @staticmethod
    def press_key(game, name):
        """A key, then the half second its answer takes (a dialog sliding in or out); the state after it."""
        game.key(name)
        game.advance(0.5)
        return game.state()

    def into_bomb_game(self, game):
        """From the home screen past the bomb tutorial (its one drop) into a real bomb game."""
        game.wait("scene:home")
        game.tap("home.bomb")
        game.wait("scene:game")
        game.wait("idle")
        game.place(*ranked_moves(game.state())[0])
        game.wait("scene:game")
        game.wait("idle")
        self.assertIsNone(game.state()["tutorial"])

    def go_home(self, game):
        """From a running game: the pause menu's home button (the game is saved)."""
        game.tap("hud.pause")
        game.wait("dialog:menu", 5)
        game.wait("idle", 5)
        game.tap("menu.home")
        game.wait("scene:home", 5)
