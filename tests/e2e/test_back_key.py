"""The back key (Escape, Backspace, the controller's B) wherever a player would reach for it: it closes every
dialog, opens and closes the pause menu during play, declines the video offer, puts a held piece back first and
leaves a tutorial for the home screen with the tutorial still to come."""

import unittest

from support import GameTestCase
from bot import Bot


class BackKeyTest(GameTestCase):
    def back(self, game, key="escape"):
        return self.press_key(game, key)

    def test_the_exit_dialog_closes_as_no(self):
        game = self.start()
        game.wait("scene:home")
        self.assertEqual(self.back(game)["dialogs"], ["exit"])
        state = self.back(game, "backspace")
        self.assertEqual(state["dialogs"], [])
        self.assertEqual(state["scene"], "home", "back means no: the game goes on")

    def test_every_dialog_of_the_home_screen_closes(self):
        game = self.start()
        game.wait("scene:home")
        tap = game.tap

        def rated(stars):
            tap("home.rate")
            game.advance(0.5)
            tap("rate.star%d" % stars)
            tap("rate.submit")
            game.advance(0.5)

        table = [
            ("rate", lambda: tap("home.rate")),
            ("feedback", lambda: rated(2)),
            ("thanks", lambda: (rated(2), tap("feedback.line1"), tap("feedback.submit"))),
            ("playMore", lambda: tap("home.more")),
            ("stats", lambda: (tap("home.more"), game.advance(0.5), tap("more.stats"))),
            ("settings", lambda: tap("home.settings")),
            ("help", lambda: game.key("f1")),
            ("leaderboards", lambda: tap("home.rank")),
        ]
        for name, opener in table:
            with self.subTest(name):
                opener()
                game.advance(0.5)
                state = game.state()
                self.assertIn(name, state["dialogs"] + state["overlays"])
                state = self.back(game)
                self.assertEqual((state["dialogs"], [o for o in state["overlays"] if o != "banner"]), ([], []))

    def test_during_play_it_opens_and_closes_the_pause_menu_and_a_held_piece_goes_back_first(self):
        game = self.start()
        self.into_bomb_game(game)
        game.key("1")
        self.assertIsNotNone(game.state()["held"])
        state = self.back(game)
        self.assertIsNone(state["held"])
        self.assertEqual(state["dialogs"], [], "the first press only put the piece back")
        self.assertEqual(self.back(game)["dialogs"], ["menu"])
        self.assertEqual(self.back(game)["dialogs"], [])
        self.assertEqual(game.state()["scene"], "game")

    def test_the_video_offer_means_no_thanks(self):
        game = self.start(seed=3)
        self.into_bomb_game(game)
        bot = Bot(game, "bomb", watch_videos=False)
        state = bot.run_until(lambda state: "video" in state["dialogs"])
        state = self.back(game)
        self.assertNotIn("video", state["dialogs"])
        self.assertTrue(state["gameOver"], "declining the offer ends the game")
        bot.run_until(lambda state: "over" in state["dialogs"])
        state = self.back(game)
        game.wait("scene:home", 5)

    def test_a_tutorial_is_left_for_home_and_still_comes_next_time(self):
        game = self.start()
        game.wait("scene:home")
        game.tap("home.classic")
        game.wait("scene:game")
        game.wait("idle")
        self.assertEqual(game.state()["tutorial"]["step"], 1)
        self.back(game)
        self.assertTrue(game.wait("scene:home", 5)["reached"])
        game.tap("home.classic")
        game.wait("scene:game")
        game.wait("idle")
        self.assertEqual(game.state()["tutorial"]["mode"], "classic")


if __name__ == "__main__":
    unittest.main()
