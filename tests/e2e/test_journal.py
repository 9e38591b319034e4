"""Every ordinary game keeps its journal, the best one of each mode is stored, and --replay plays it back on
screen to exactly the recorded score, keeping nothing; a damaged journal or one from another version is
refused with one clear line."""

import os
import subprocess
from pathlib import Path

from support import GameTestCase, button_ids
from bot import Bot


class JournalTest(GameTestCase):
    def record_best(self, mode, seed, games=2):
        game = self.start(seed=seed)
        bot = Bot(game, mode, watch_videos=True)
        scores = [bot.play_game() for _ in range(games)]
        game.close()
        return self.data_dir / "replays" / ("best-%s.journal" % mode), scores

    def replay_to_the_end(self, journal, folder):
        """Plays the journal back and returns its final state (the result screen after the last game over)."""
        game = self.start(data_dir=folder, extra=["--replay", str(journal)])
        game.wait("scene:game")
        for _ in range(10):  # a continue ends one game over and another follows
            game.until("gameover", 3600)
            game.advance(8)
            state = game.state()
            if "practiceResult" in state["dialogs"]:
                game.close()
                return state
        self.fail("the replay never ended")

    def test_the_best_game_replays_to_its_score_and_keeps_nothing(self):
        for mode, seed in (("survival", 4), ("bomb", 2)):
            with self.subTest(mode=mode):
                journal, scores = self.record_best(mode, seed)
                self.assertTrue(journal.is_file(), "the best game is kept")
                recorded = int(journal.read_text().splitlines()[3].split()[1])
                self.assertEqual(recorded, max(scores), "the best game of the mode is kept")
                folder = self.data_dir.parent / ("replay-" + mode)
                state = self.replay_to_the_end(journal, folder)
                self.assertEqual(state["mode"], "replay-" + mode)
                self.assertEqual(state["score"], recorded)
                self.assertFalse((folder / "replays").exists(), "a replay records nothing")
                shown = self.start(data_dir=folder)
                shown.wait("scene:home")
                shown.tap("home." + mode)
                shown.wait("scene:game")
                self.assertIsNotNone(shown.state()["tutorial"], "a replay leaves the player's tutorials due")
                shown.close()

    def test_the_statistics_page_plays_the_best_game(self):
        self.record_best("survival", 8, games=1)
        game = self.start()
        game.wait("scene:home")
        game.tap("home.more")
        game.advance(0.6)
        game.tap("more.stats")
        game.advance(0.6)
        game.tap("stats.classic")
        self.assertNotIn("stats.watch", button_ids(game.state()), "no classic game is kept")
        game.tap("stats.survival")
        self.assertIn("stats.watch", button_ids(game.state()))
        game.tap("stats.watch")
        game.wait("scene:game")
        self.assertEqual(game.state()["mode"], "replay-survival")

    def test_a_journal_that_cannot_be_played_is_refused_clearly(self):
        journal, _ = self.record_best("classic", 6)
        text = journal.read_text()
        cases = {
            "other version": (text.replace("version ", "version 9", 1), "recorded by Blockgrid 9"),
            "damaged move": (text + "place 0 9 9\n", "is not a move"),
            "not a journal": ("hello\n", "not a game journal"),
            "cut in the start": ("\n".join(text.splitlines()[:4]) + "\nstart {\"colours\":[\n", "start position"),
        }
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        for name, (content, message) in cases.items():
            with self.subTest(name):
                bad = self.data_dir.parent / (name.replace(" ", "-") + ".journal")
                bad.write_text(content)
                done = subprocess.run([os.environ["BLOCKGRID_BINARY"], "--replay", str(bad), "--automation"],
                                      input="", capture_output=True, text=True, env=env, timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertIn("cannot replay", done.stderr)
                self.assertIn(message, done.stderr)
                self.assertEqual(done.stdout, "", "nothing starts")
        done = subprocess.run([os.environ["BLOCKGRID_BINARY"], "--replay", str(self.data_dir), "--automation"],
                              input="", capture_output=True, text=True, env=env, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertIn("a folder, not a file", done.stderr)


if __name__ == "__main__":
    import unittest
    unittest.main()
