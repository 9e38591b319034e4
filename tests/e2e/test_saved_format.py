"""A store written by the release before the rules moved into their own model still resumes: each mode's
saved game comes back with its board, markers, score, stars and tray (tests/e2e/reference/saved-before:
the settings.db that release left after a few moves of each mode, and the states it showed then)."""

import json
import shutil
from pathlib import Path

from support import GameTestCase
from bot import ranked_moves

FIXTURE = Path(__file__).resolve().parent / "reference" / "saved-before"


class SavedFormatTest(GameTestCase):
    def test_each_mode_resumes_where_the_old_release_left_it(self):
        self.data_dir.mkdir(parents=True)
        shutil.copy(FIXTURE / "settings.db", self.data_dir / "settings.db")
        expected = json.loads((FIXTURE / "expected.json").read_text())
        game = self.start(no_ads=True)
        for mode, want in expected.items():
            with self.subTest(mode=mode):
                game.wait("scene:home")
                game.tap("home." + mode)
                game.wait("scene:game")
                game.wait("idle")
                state = game.state()
                self.assertIsNone(state["tutorial"])
                for field in ("board", "marks", "score", "stars"):
                    self.assertEqual(state[field], want[field], field)
                self.assertEqual([p and {k: p[k] for k in ("kind", "colour", "mark")} for p in state["tray"]],
                                 [p and {k: p[k] for k in ("kind", "colour", "mark")} for p in want["tray"]])
                self.assertTrue(game.place(*ranked_moves(state)[0])["placed"], "the resumed game plays on")
                game.tap("hud.pause")
                game.advance(0.6)
                game.tap("menu.home")


if __name__ == "__main__":
    import unittest
    unittest.main()
