"""Each mode's tutorial played through the real binary to its end, and never again once done."""

import unittest

from support import GameTestCase
from bot import landing, ranked_moves

STEPS = {"classic": [1, 2, 3], "survival": [1, 2, 3], "bomb": [1]}


class TutorialTest(GameTestCase):
    def play_tutorial(self, game, mode):
        game.tap("home." + mode)
        game.wait("scene:game")
        game.wait("idle")
        steps = []
        while (state := game.state())["tutorial"] and len(steps) < 5:
            steps.append(state["tutorial"]["step"])
            self.assertEqual(state["tutorial"]["mode"], mode)
            self.assert_side_pieces_held_back(game, state)
            if mode == "survival" and steps[-1] == 3:
                self.turn_until_it_fits(game, state)
                state = game.state()
            slot, row, col = ranked_moves(state)[0]
            self.assertTrue(game.place(slot, row, col)["placed"], "step %d: %s" % (steps[-1], (row, col)))
        self.assertEqual(steps, STEPS[mode])
        return state

    def assert_side_pieces_held_back(self, game, state):
        piece = state["tray"][0]
        # Squares where the side piece would fit on this board: the tutorial still refuses it there.
        free = [(r, c) for r in range(8) for c in range(8)
                if landing(piece, r, c) and all(state["board"][y][x] == -1 for y, x in landing(piece, r, c))]
        if free:
            self.assertFalse(game.place(0, *free[0])["placed"])
            self.assertEqual(game.state()["board"], state["board"])

    def turn_until_it_fits(self, game, state):
        """The rotation step: the middle piece is greyed until it has been turned three times."""
        self.assertTrue(state["tray"][1]["grey"])
        self.assertTrue(state["rotation"]["available"])
        turns = 0
        while game.state()["tray"][1]["grey"] and turns < 4:
            self.assertTrue(game.rotate(1)["turned"])
            turns += 1
        self.assertEqual(turns, 3)
        self.assertEqual(game.state()["tray"][1]["kind"], 6)

    def test_every_tutorial_ends_in_a_real_game_and_stays_done(self):
        game = self.start(seed=3)
        game.wait("scene:home")
        for mode in STEPS:
            with self.subTest(mode=mode):
                state = self.play_tutorial(game, mode)
                self.assertIsNone(state["tutorial"])
                self.assertEqual(state["mode"], mode)
                self.assertEqual(state["score"], 0)
                self.assertTrue(all(square == -1 for row in state["board"] for square in row))
                self.assertTrue(all(state["tray"]))
                self.assertIn("hud.pause", [b["id"] for b in state["buttons"] if b["enabled"]])
                self.go_home(game)
        self.assertEqual(game.close(), 0)

        again = self.start(seed=3)
        again.wait("scene:home")
        for mode in STEPS:
            again.tap("home." + mode)
            again.wait("scene:game")
            again.wait("idle")
            self.assertIsNone(again.state()["tutorial"], mode)
            self.go_home(again)


if __name__ == "__main__":
    unittest.main()
