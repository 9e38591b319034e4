"""What is saved, undone and reported is the game's own state, not what the screen shows yet: stars count when
their square clears (not when they reach the gauge), leaving or undoing while a star flies keeps it, and a
practice game is on disk by the time the game reports itself idle."""

import os
import signal
import unittest

from support import GameTestCase, button_ids
from bot import Bot, landing, ranked_moves

SIDE = 8


def cleared_stars(state, slot, row, col):
    """How many starred squares the drop would clear (survival has no bombs, so only full lines clear)."""
    board = [line[:] for line in state["board"]]
    squares = landing(state["tray"][slot], row, col)
    for r, c in squares:
        board[r][c] = 0
    rows = {r for r in range(SIDE) if all(colour != -1 for colour in board[r])}
    cols = {c for c in range(SIDE) if all(board[r][c] != -1 for r in range(SIDE))}
    return sum(1 for r in range(SIDE) for c in range(SIDE)
               if state["marks"][r][c] == 1 and (r in rows or c in cols))


class ModelStateTest(GameTestCase):
    def open_game(self, game, button):
        game.wait("scene:home")
        if button.startswith("more."):
            game.tap("home.more")
            game.advance(0.6)
        game.tap(button)
        game.wait("scene:game")
        game.wait("idle")

    def play_until_a_star_clears(self, game, most_moves=300):
        """Plays greedy moves, preferring one that clears a star; returns (stars before, stars cleared)."""
        for _ in range(most_moves):
            state = game.state()
            self.assertFalse(state["gameOver"], "the game ended before a star was cleared")
            moves = ranked_moves(state)
            self.assertTrue(moves, "nothing to play")
            starred = [(cleared_stars(state, *move), move) for move in moves]
            stars, move = max(starred, key=lambda pair: pair[0])
            if stars == 0:
                move = moves[0]
            self.assertTrue(game.place(*move)["placed"])
            if stars:
                return state["stars"], stars
        self.fail("no star was cleared in %d moves" % most_moves)

    @staticmethod
    def past_the_tutorial(game, mode="survival"):
        """A fresh install opens every mode, practice too, with its tutorial: one whole game plays it."""
        Bot(game, mode, watch_videos=False).play_game()

    def test_a_star_counts_when_its_square_clears(self):
        game = self.start(seed=3, no_ads=True)
        self.past_the_tutorial(game)
        self.open_game(game, "more.practice.survival")
        before, cleared = self.play_until_a_star_clears(game)
        state = game.state()
        self.assertFalse(state["busy"])
        self.assertEqual(state["stars"], min(54, before + cleared), "counted while it flies to the gauge")

    def test_undo_past_a_star_clear_keeps_the_star(self):
        game = self.start(seed=3, no_ads=True)
        self.past_the_tutorial(game)
        self.open_game(game, "more.practice.survival")
        before, cleared = self.play_until_a_star_clears(game)
        after_star = game.state()
        self.assertTrue(game.place(*ranked_moves(after_star)[0])["placed"])
        game.undo()
        game.wait("idle")
        state = game.state()
        self.assertEqual(state["board"], after_star["board"])
        self.assertEqual(state["stars"], min(54, before + cleared))

    def test_leaving_while_a_star_flies_keeps_it(self):
        for leave in ("quit", "menu.home"):
            with self.subTest(leave=leave):
                folder = self.data_dir / leave
                game = self.start(seed=5, no_ads=True, data_dir=folder)
                self.past_the_tutorial(game)
                self.open_game(game, "home.survival")
                before, cleared = self.play_until_a_star_clears(game)
                if leave == "quit":
                    game.quit()
                else:
                    game.tap("hud.pause")
                    game.advance(0.6)
                    game.tap("menu.home")
                    game.wait("scene:home")
                game.close()
                again = self.start(seed=5, no_ads=True, data_dir=folder)
                self.open_game(again, "home.survival")
                self.assertEqual(again.state()["stars"], min(54, before + cleared))
                again.close()

    def test_a_practice_move_is_saved_by_the_time_the_game_is_idle(self):
        game = self.start(seed=9, no_ads=True)
        self.past_the_tutorial(game, "classic")
        self.open_game(game, "more.practice.classic")
        state = game.state()
        self.assertTrue(game.place(*ranked_moves(state)[0])["placed"])  # waits until idle
        after = game.state()["board"]
        os.kill(game.process.pid, signal.SIGKILL)  # no further frame runs
        game.process.wait()
        again = self.start(seed=9, no_ads=True)
        self.open_game(again, "more.practice.classic")
        self.assertEqual(again.state()["board"], after, "resumed at the move the game had reported done")


if __name__ == "__main__":
    unittest.main()
