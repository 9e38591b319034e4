"""The settings dialog through the real binary: from the home screen and the pause menu, each switch stored as
it is flipped and kept for the next run, the language switched at once and remembered (a --lang of the next
run still wins for that run), the tutorials replayed from the home screen, closed with the back key."""

import re
import sqlite3
import unittest

from support import GameTestCase, button_ids
from bot import ranked_moves

SWITCHES = ["settings.sound", "settings.vibration", "settings.motion", "settings.keyHelp"]


class SettingsTest(GameTestCase):
    def texts_language(self, log_index=-1):
        found = re.findall(r"GameConfig: texts in (\w+)", self.logs[log_index].read_text(errors="replace"))
        return found[-1] if found else None

    def open_settings(self, game):
        game.tap("home.settings")
        game.advance(0.5)
        state = game.state()
        self.assertEqual(state["dialogs"], ["settings"])
        return state

    def test_the_language_switches_at_once_is_remembered_and_lang_still_wins(self):
        game = self.start()
        game.wait("scene:home")
        self.assertEqual(self.texts_language(), "english")
        self.open_settings(game)
        game.tap("settings.lang.es")
        game.advance(0.3)
        self.assertEqual(self.texts_language(), "spanish", "switched at once")
        state = game.state()
        self.assertEqual(state["dialogs"], ["settings"], "the dialog stays open, in the new language")
        self.assertIn("settings.lang.ru", button_ids(state))
        game.key("escape")
        game.advance(0.3)
        self.assertEqual(game.state()["dialogs"], [], "back closes the dialog")
        game.quit()
        game.close()
        with self.start() as again:
            again.wait("scene:home")
            self.assertEqual(self.texts_language(), "spanish", "remembered")
        with self.start(lang="ru") as run:
            run.wait("scene:home")
            self.assertEqual(self.texts_language(), "russian", "--lang wins for its run")

    def stored(self):
        with sqlite3.connect(self.data_dir / "settings.db") as db:
            return dict(db.execute("SELECT key, value FROM settings"))

    def test_switches_are_stored_and_the_dialog_opens_from_the_pause_menu(self):
        game = self.start()
        game.wait("scene:home")
        self.open_settings(game)
        for switch in SWITCHES:
            game.tap(switch)
        game.tap("settings.close")
        game.advance(0.3)
        game.quit()
        game.close()
        stored = self.stored()
        self.assertEqual([stored.get(key) for key in ("music", "sound", "isShakeOn", "reducedMotion", "showKeyHelp")],
                         [0, 0, 0, 1, 1])
        with self.start() as again:
            again.wait("scene:home")
            again.tap("home.bomb")
            again.wait("scene:game")
            again.wait("idle")
            again.place(*ranked_moves(again.state())[0])  # the bomb tutorial's one drop
            again.wait("scene:game")
            again.wait("idle")
            again.tap("hud.pause")
            again.wait("idle")
            again.tap("menu.settings")
            again.advance(0.5)
            state = again.state()
            self.assertEqual(state["dialogs"][0], "settings")
            self.assertFalse({b["id"]: b["enabled"] for b in state["buttons"]}["settings.tutorials"],
                             "tutorials are replayed from the home screen, not over a game")
            for switch in SWITCHES:
                again.tap(switch)
            again.key("escape")
            again.advance(0.3)
            self.assertEqual(again.state()["dialogs"], ["menu"], "back closes the dialog, the menu stays")
        stored = self.stored()
        self.assertEqual([stored.get(key) for key in ("music", "sound", "isShakeOn", "reducedMotion", "showKeyHelp")],
                         [1, 1, 1, 0, 0])

    def test_replaying_the_tutorials(self):
        game = self.start()
        self.into_bomb_game(game)
        self.go_home(game)
        self.open_settings(game)
        game.tap("settings.tutorials")
        game.advance(0.3)
        self.assertEqual(game.state()["dialogs"], [])
        game.tap("home.bomb")
        game.wait("scene:game")
        game.wait("idle")
        self.assertEqual(game.state()["tutorial"], {"mode": "bomb", "step": 1})


if __name__ == "__main__":
    unittest.main()
