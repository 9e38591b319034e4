"""Bad and untimely commands get an error reply and the session goes on; the end of input saves the game in
progress and exits 0, and the next start resumes it."""

import json
import unittest

from support import GameTestCase
from bot import Bot, ranked_moves

# (line, words the error must contain)
MALFORMED = [
    ("not json at all", "not a JSON object"),
    ('{"cmd": "state"', "not a JSON object"),
    ("[1, 2, 3]", '"cmd"'),
    ('{"seconds": 1}', '"cmd"'),
    ('{"cmd": 5}', '"cmd"'),
    ('{"cmd": "dance"}', "unknown command 'dance'"),
    ('{"cmd": "advance"}', "missing 'seconds'"),
    ('{"cmd": "advance", "seconds": -1}', "'seconds' must be a number"),
    ('{"cmd": "advance", "seconds": "soon"}', "'seconds' must be a number"),
    ('{"cmd": "until", "what": "sunrise"}', "unknown condition 'sunrise'"),
    ('{"cmd": "until", "what": "scene:"}', "unknown condition"),
    ('{"cmd": "until", "what": "idle", "limit": 1e9}', "'limit' must be a number"),
    ('{"cmd": "tap"}', "missing 'x'"),
    ('{"cmd": "tap", "id": ""}', "'id' must be a non-empty text"),
    ('{"cmd": "tap", "id": "home.nowhere"}', "no button 'home.nowhere'"),
    ('{"cmd": "touch", "phase": "sideways", "x": 1, "y": 1}', "'phase' must be down, move or up"),
    ('{"cmd": "touch", "phase": "down", "x": 1}', "missing 'y'"),
    ('{"cmd": "place", "slot": 3, "row": 0, "col": 0}', "'slot' must be a whole number from 0 to 2"),
    ('{"cmd": "place", "slot": 0, "row": 1.5, "col": 0}', "'row' must be a whole number"),
    ('{"cmd": "place", "slot": 0, "row": 0, "col": 8}', "'col' must be a whole number from 0 to 7"),
    ('{"cmd": "place", "slot": 0, "row": 8, "col": 0}', "'row' must be a whole number from 0 to 7"),
    ('{"cmd": "advance", "seconds": 3600.5}', "'seconds' must be a number from 0 to 3600"),
    ('{"cmd": "key", "name": "f13"}', "unknown key 'f13'"),
    ('{"cmd": "video", "action": "rewind"}', "'action' must be finish or close"),
    ('{"cmd": "screenshot"}', "missing 'file'"),
]

# Well-formed commands that do not apply on the home screen.
UNTIMELY_AT_HOME = [
    ('{"cmd": "place", "slot": 0, "row": 0, "col": 0}', "no game is on screen"),
    ('{"cmd": "rotate", "slot": 0}', "survival"),
    ('{"cmd": "video", "action": "finish"}', "no rewarded video is showing"),
    ('{"cmd": "tap", "id": "hud.pause"}', "no button 'hud.pause'"),
    ('{"cmd": "screenshot", "file": "/nonexistent-folder/shot.png"}', "could not write the screenshot"),
]


class ProtocolTest(GameTestCase):
    def assert_errors(self, game, cases):
        for line, words in cases:
            with self.subTest(line=line):
                reply = game.send_line(line, check=False)
                self.assertIs(reply["ok"], False)
                self.assertIn(words, reply["error"])
                self.assertEqual(set(reply), {"ok", "error"})

    def test_bad_commands_are_answered_and_the_session_goes_on(self):
        game = self.start()
        game.wait("scene:home")
        before = game.state()
        self.assert_errors(game, MALFORMED + UNTIMELY_AT_HOME)
        self.assertEqual(game.state(), before)  # nothing moved, not even the clock
        self.assertEqual(len(game.replies), len(game.sent))  # one reply per line

        bot = Bot(game, "classic", watch_videos=False)
        bot.open_mode()
        state = bot.run_until(lambda state: not state["tutorial"] and not state["busy"])
        slot, row, col = ranked_moves(state)[0]
        game.key("p")  # the pause menu is up: the tray takes nothing
        game.wait("dialog:menu", 2)
        game.wait("idle", 2)  # the menu has slid open
        self.assert_errors(game, [(json.dumps({"cmd": "place", "slot": slot, "row": row, "col": col}),
                                   "a dialog or overlay is open"),
                                  ('{"cmd": "rotate", "slot": 0}', "survival")])
        game.key("p")
        game.wait("nodialog", 2)
        game.wait("idle", 2)
        first = game.send({"cmd": "place", "slot": slot, "row": row, "col": col})
        self.assertTrue(first["placed"])
        self.assertTrue(game.state()["busy"])  # the move's clear and refill are still to run
        self.assert_errors(game, [(json.dumps({"cmd": "place", "slot": 0, "row": 0, "col": 0}), "the game is busy")])
        game.wait("idle", 5)
        self.assertEqual(game.quit(), {"ok": True})
        self.assertEqual(game.close(), 0)

    def test_end_of_input_saves_the_game_and_the_next_start_resumes_it(self):
        game = self.start(seed=51)
        bot = Bot(game, "classic", watch_videos=False)
        bot.open_mode()
        bot.run_until(lambda state: not state["tutorial"] and not state["busy"])
        for _ in range(4):
            state = game.state()
            self.assertTrue(game.place(*ranked_moves(state)[0])["placed"])
        saved = game.state()
        self.assertEqual(game.close(), 0)  # stdin closed: the close sequence runs

        again = self.start(seed=52)
        again.wait("scene:home")
        again.tap("home.classic")
        again.wait("scene:game")
        again.wait("idle")
        resumed = again.state()
        for field in ("mode", "score", "board", "marks", "tray"):
            self.assertEqual(resumed[field], saved[field], field)
        self.assertGreater(resumed["score"], 0)

    def test_a_reply_comes_once_its_saves_are_on_disk(self):
        """Killed right after a reply, with no close sequence, the game resumes exactly where that reply left
        it: not a move before."""
        game = self.start(seed=53)
        bot = Bot(game, "classic", watch_videos=False)
        bot.open_mode()
        bot.run_until(lambda state: not state["tutorial"] and not state["busy"])
        for _ in range(3):
            slot, row, col = ranked_moves(game.state())[0]
            self.assertTrue(game.send({"cmd": "place", "slot": slot, "row": row, "col": col})["placed"])
            game.until("idle", 10)
        saved = game.state()
        game.process.kill()
        game.process.wait(timeout=30)

        again = self.start(seed=54)
        again.wait("scene:home")
        again.tap("home.classic")
        reply = again.until("scene:game", 10)
        self.assertTrue(reply["reached"])
        self.assertEqual(again.state()["scene"], "game")  # there, not on its way
        again.wait("idle")
        resumed = again.state()
        for field in ("mode", "score", "board", "marks", "tray"):
            self.assertEqual(resumed[field], saved[field], field)

    def test_the_exit_dialog_ends_the_process_after_its_reply(self):
        game = self.start()
        game.wait("scene:home")
        game.key("escape")
        game.wait("dialog:exit", 2)
        self.assertEqual(game.tap("exit.yes"), {"ok": True, "id": "exit.yes"})
        self.assertEqual(game.process.wait(timeout=30), 0)

    def test_a_reply_is_one_line_of_json_even_for_odd_bytes(self):
        game = self.start()
        reply = game.send_line('{"cmd": "tap", "id": "\\u00e9\\u0000\\n"}', check=False)
        self.assertFalse(reply["ok"])
        self.assertEqual(json.loads(game.replies[-1]), reply)
        self.assertEqual(game.state()["ok"], True)


if __name__ == "__main__":
    unittest.main()
