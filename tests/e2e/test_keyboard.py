"""A whole game with key commands only: buttons pressed with the arrows and Enter, pieces picked with 1 2 3
or Tab, moved with the arrows and dropped with Enter. State reads and waits only watch."""

import unittest

from support import GameTestCase, button_ids
from bot import DISMISS, playable_slots, ranked_moves

ARROWS = {(1, 0): "up", (-1, 0): "down", (0, 1): "right", (0, -1): "left"}


class KeyboardGameTest(GameTestCase):
    def press(self, game, target):
        """Moves the focus ring to the button with the arrows, then presses it with Enter."""
        for _ in range(12):
            state = game.state()
            if state["focus"] == target:
                game.key("enter")
                game.advance(0.1)
                return
            buttons = {button["id"]: button for button in state["buttons"]}
            self.assertIn(target, buttons)
            if state["focus"] not in buttons:
                game.key("down")  # the first arrow shows the ring
                continue
            dx = buttons[target]["x"] - buttons[state["focus"]]["x"]
            dy = buttons[target]["y"] - buttons[state["focus"]]["y"]
            game.key(("right" if dx > 0 else "left") if abs(dx) > abs(dy) else ("up" if dy > 0 else "down"))
        self.fail("the focus ring did not reach %s: %s" % (target, game.state()["focus"]))

    def pick(self, game, state, slot, with_tab):
        """Tab picks the first piece that can be lifted, Shift+Tab the last; a digit picks its slot."""
        liftable = playable_slots(state)
        key = str(slot + 1)
        if with_tab and slot == liftable[0]:
            key = "tab"
        elif with_tab and slot == liftable[-1]:
            key = "shift+tab"
        game.key(key)
        held = game.state()["held"]
        self.assertEqual(held and held["slot"], slot, key)
        return held

    def drop(self, game, state, with_tab):
        slot, row, col = ranked_moves(state)[0]
        held = self.pick(game, state, slot, with_tab)
        for (d_row, d_col), name in ARROWS.items():
            steps = (row - held["row"]) * d_row + (col - held["col"]) * d_col
            for _ in range(max(steps, 0)):
                game.key(name)
        self.assertEqual(game.state()["held"], {"slot": slot, "row": row, "col": col})
        game.key("enter")
        game.wait("idle")
        after = game.state()
        self.assertIsNone(after["held"])
        self.assertNotEqual(after["board"], state["board"])

    def test_a_whole_bomb_game_with_keys(self):
        game = self.start_mode("bomb")
        moves, seen = 0, set()
        while True:
            game.wait("idle")
            state = game.state()
            if state["gameOver"] or state["dialogs"]:
                break
            self.drop(game, state, with_tab=moves % 2 == 1)
            moves += 1
        self.assertGreater(moves, 10)

        while "over.home" not in button_ids(state):
            ids = button_ids(state)
            names = [name for name in state["overlays"] + state["dialogs"] if DISMISS.get(name) in ids]
            if "video.close" in ids:
                seen.add("video")
                self.press(game, "video.close")
            elif names:
                seen.add(names[-1])
                self.press(game, DISMISS[names[-1]])
            else:
                game.advance(0.1)
            state = game.state()
        self.assertIn("video", seen)
        self.assertGreater(state["score"], 0)
        self.press(game, "over.home")
        game.wait("scene:home", 3)
        self.assertEqual(game.close(), 0)

    def start_mode(self, mode, seed=41):
        game = self.start(seed=seed)
        game.wait("scene:home")
        self.press(game, "home." + mode)
        game.wait("scene:game")
        game.wait("idle")
        return game

    def test_tab_moves_the_selection_to_the_next_piece(self):
        game = self.start_mode("bomb")
        self.drop(game, game.state(), with_tab=False)  # the tutorial's one drop; the real game follows
        game.key("tab")
        self.assertEqual(game.state()["held"]["slot"], 0)
        game.key("tab")
        self.assertEqual((game.state()["held"] or {}).get("slot"), 1)

    def test_the_rotation_step_of_the_survival_tutorial_with_keys(self):
        game = self.start_mode("survival")
        for _ in range(2):
            self.drop(game, game.state(), with_tab=False)
        self.assertEqual(game.state()["tutorial"]["step"], 3)
        game.key("2")
        for _ in range(3):
            game.key("r")
            game.wait("idle")
        self.assertEqual(game.state()["tray"][1]["kind"], 6)

if __name__ == "__main__":
    unittest.main()
