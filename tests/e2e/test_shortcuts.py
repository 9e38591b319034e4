"""The desktop shortcuts through the real binary: F1 and ? open the help page (the back key closes it),
Ctrl+N starts a new game of the mode (asking first while one is in progress), Ctrl+Z undoes in practice only."""

import unittest

from support import GameTestCase, button_ids
from bot import Bot, ranked_moves


class ShortcutsTest(GameTestCase):
    def key(self, game, name):
        return self.press_key(game, name)

    def drop(self, game):
        self.assertTrue(game.place(*ranked_moves(game.state())[0])["placed"])
        game.wait("idle")
        return game.state()

    def test_help_opens_on_every_screen_and_the_back_key_closes_it(self):
        game = self.start()
        game.wait("scene:home")
        for opener in ("f1", "?"):
            state = self.key(game, opener)
            self.assertEqual(state["dialogs"], ["help"])
            self.assertEqual(set(button_ids(state)), {"help.rules", "help.keys", "help.close"})
            self.assertEqual(self.key(game, "escape")["dialogs"], [], "back closes help, no exit dialog")
        self.into_bomb_game(game)
        self.assertEqual(self.key(game, "f1")["dialogs"], ["help"])
        game.key("1")
        self.assertIsNone(game.state()["held"], "no play under the help page")
        self.assertEqual(self.key(game, "f1")["dialogs"], [], "F1 again closes it")

    def test_ctrl_n_asks_while_a_game_is_in_progress(self):
        game = self.start()
        self.into_bomb_game(game)
        state = self.key(game, "ctrl+n")
        self.assertEqual(state["scene"], "game")
        self.assertEqual(state["dialogs"], [], "nothing to lose yet: no question")
        game.wait("idle")
        played = self.drop(game)
        self.assertGreater(played["score"], 0)
        state = self.key(game, "ctrl+n")
        self.assertEqual(state["dialogs"], ["newGame"])
        self.assertEqual(state["focus"], None)
        state = self.key(game, "escape")
        self.assertEqual((state["dialogs"], state["board"]), ([], played["board"]), "back means no")
        self.key(game, "ctrl+n")
        game.tap("newGame.yes")
        game.wait("scene:game")
        game.wait("idle")
        state = game.state()
        self.assertEqual((state["mode"], state["score"]), ("bomb", 0))
        self.assertNotEqual(state["board"], played["board"])

    def test_ctrl_n_on_the_result_starts_the_next_game_at_once(self):
        game = self.start(seed=3)
        self.into_bomb_game(game)
        Bot(game, "bomb", watch_videos=False).run_until(lambda state: "over.home" in button_ids(state))
        game.key("ctrl+n")
        game.wait("scene:game")
        game.wait("idle")
        state = game.state()
        self.assertEqual((state["dialogs"], state["gameOver"], state["score"]), ([], False, 0))

    def test_ctrl_n_on_the_home_screen_starts_the_mode_played_last(self):
        game = self.start()
        self.into_bomb_game(game)
        self.drop(game)
        self.go_home(game)
        state = self.key(game, "ctrl+n")
        self.assertEqual(state["dialogs"], ["newGame"], "the saved bomb game would be lost: asked")
        game.tap("newGame.yes")
        game.wait("scene:game")
        game.wait("idle")
        state = game.state()
        self.assertEqual((state["mode"], state["score"]), ("bomb", 0))

    def test_ctrl_z_undoes_in_practice_only(self):
        game = self.start()
        self.into_bomb_game(game)
        played = self.drop(game)
        self.key(game, "ctrl+z")
        self.assertEqual(game.state()["board"], played["board"], "no undo outside practice")
        self.go_home(game)
        game.tap("home.more")
        game.advance(0.5)
        game.tap("more.practice.bomb")  # its tutorial is done
        game.wait("scene:game")
        game.wait("idle")
        before = game.state()
        self.assertIsNone(before["tutorial"])
        self.drop(game)
        self.key(game, "ctrl+z")
        game.wait("idle")
        self.assertEqual(game.state()["board"], before["board"])


if __name__ == "__main__":
    unittest.main()
