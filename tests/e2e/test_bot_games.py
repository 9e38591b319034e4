"""A seeded game in each mode played by the bot to game over, continued by a watched video, played to the
result screen and taken home; the new best is kept. Without ads nothing is offered."""

import unittest

from support import GameTestCase, button_ids
from bot import Bot

SEEDS = {"classic": 21, "survival": 22, "bomb": 23}


class BotGameTest(GameTestCase):
    def play_with_one_continue(self, mode):
        game = self.start(seed=SEEDS[mode])
        bot = Bot(game, mode, watch_videos=True, video_pieces=False)
        bot.open_mode()

        offer = bot.run_until(lambda state: "video.watch" in button_ids(state))
        self.assertTrue(offer["gameOver"])
        self.assertIsNone(offer["tutorial"])
        self.assertEqual(offer["dialogs"], ["video"])
        self.assertGreater(bot.moves, 3)
        game.tap("video.watch")
        game.wait("overlay:rewardedVideo", 1)
        game.video("finish")
        game.wait("nodialog", 3)
        game.wait("idle", 3)
        resumed = game.state()
        self.assertFalse(resumed["gameOver"])
        self.assertEqual(resumed["score"], offer["score"])
        self.assertEqual([piece["kind"] for piece in resumed["tray"]], [0, 0, 0])

        result = bot.run_until(lambda state: "over.home" in button_ids(state))
        self.assertTrue(result["gameOver"])
        self.assertGreaterEqual(result["score"], offer["score"] + 3)  # at least the three single squares
        self.assertEqual(bot.videos, 0, "the continue is offered once per game")
        game.tap("over.home")
        game.wait("scene:home", 3)

        bot.open_mode()
        game.wait("idle")
        again = game.state()
        self.assertEqual((again["best"], again["score"], again["gameOver"]), (result["score"], 0, False))
        self.assertEqual(game.close(), 0)

    def test_classic(self):
        self.play_with_one_continue("classic")

    def test_survival(self):
        self.play_with_one_continue("survival")

    def test_bomb(self):
        self.play_with_one_continue("bomb")

    def test_without_ads_a_game_ends_with_no_offer_and_no_advertisement(self):
        game = self.start(seed=24, no_ads=True)
        bot = Bot(game, "classic", watch_videos=True)
        self.assertGreater(bot.play_game(), 0)
        self.assertEqual(bot.videos, 0)
        self.assertEqual(game.state()["overlays"], [])
        self.assertEqual(game.close(), 0)


if __name__ == "__main__":
    unittest.main()
