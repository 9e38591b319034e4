"""The focus ring starts on the main action of every screen and dialog: the first Enter (or direction key)
shows it there, never on a way out."""

import unittest

from support import GameTestCase, button_ids
from bot import Bot


class FocusStartTest(GameTestCase):
    def assert_focus_starts_on(self, game, expected, where):
        game.advance(0.5)
        game.touch("down", 2, 2)  # the mouse hides the ring (nothing to press in that corner)
        game.touch("up", 2, 2)
        game.key("enter")  # the first Enter only shows the ring
        self.assertEqual(game.state()["focus"], expected, where)

    def close_all(self, game):
        while game.state()["dialogs"]:
            game.key("escape")
            game.advance(0.3)

    def open_and_check(self, game, table):
        for where, opener, expected in table:
            with self.subTest(where):
                opener()
                self.assert_focus_starts_on(game, expected, where)

    def test_home_and_its_dialogs(self):
        game = self.start()
        game.wait("scene:home")
        tap = game.tap
        self.open_and_check(game, [
            ("home", lambda: None, "home.classic"),
            ("exit dialog", lambda: game.key("escape"), "exit.no"),
            ("more ways to play", lambda: (game.key("escape"), game.advance(0.3), tap("home.more")),
             "more.practice.classic"),
            ("statistics", lambda: tap("more.stats"), "stats.classic"),
            ("rating dialog", lambda: (self.close_all(game), tap("home.rate")),
             "rate.submit"),
            ("feedback form", lambda: (tap("rate.star2"), tap("rate.submit")), "feedback.submit"),
            ("settings", lambda: (self.close_all(game), tap("home.settings")), "settings.sound"),
            ("help", lambda: (self.close_all(game), game.key("f1")), "help.close"),
        ])

    def test_the_game_and_its_dialogs(self):
        game = self.start(seed=3)
        self.into_bomb_game(game)
        bot = Bot(game, "bomb", watch_videos=False)
        self.open_and_check(game, [
            ("game screen", lambda: None, "hud.pause"),
            ("pause menu", lambda: (game.key("p"), game.wait("idle")), "hud.pause"),
            ("video offer", lambda: (game.key("p"), game.wait("idle"),
                                     bot.run_until(lambda state: "video" in state["dialogs"])), "video.watch"),
            ("result", lambda: (game.key("escape"),
                                bot.run_until(lambda state: "over.home" in button_ids(state))), "over.restart"),
        ])

    def test_the_practice_result(self):
        game = self.start(seed=5)
        game.wait("scene:home")
        game.tap("home.more")
        game.advance(0.5)
        game.tap("more.practice.classic")
        game.wait("scene:game")
        Bot(game, "classic", watch_videos=False).run_until(lambda state: "practiceResult" in state["dialogs"])
        self.assert_focus_starts_on(game, "result.again", "practice result")


if __name__ == "__main__":
    unittest.main()
