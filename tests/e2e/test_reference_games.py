"""The same seed and the same commands give the same game as the recorded reference: every board, score and
tray after every move, and every other reply but its time, for three bot games of each mode with their
tutorials, continues and rotations (tests/e2e/reference/bot_games.json)."""

import hashlib
import json
import os
import subprocess
import unittest
from pathlib import Path

from support import GameTestCase

REFERENCE = Path(__file__).resolve().parent / "reference" / "bot_games.json"
FIELDS = ["board", "marks", "score", "tray", "gameOver", "mode", "tutorial", "scene"]


def compared(reply):
    data = json.loads(reply)
    if "board" in data:
        return {key: data.get(key) for key in FIELDS}
    data.pop("time", None)
    return data


def digest(reply):
    return hashlib.sha1(json.dumps(compared(reply), sort_keys=True).encode()).hexdigest()[:12]


class ReferenceGamesTest(GameTestCase):
    def replay(self, game):
        folder = self.data_dir / game["mode"]
        folder.mkdir(parents=True)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        done = subprocess.run([os.environ["BLOCKGRID_BINARY"], "--automation", "--seed", str(game["seed"]),
                               "--data-dir", str(folder)], input="\n".join(game["sent"]) + "\n",
                              capture_output=True, text=True, env=env, timeout=100)
        return done.stdout.splitlines()

    def test_every_reply_matches_the_reference(self):
        for game in json.loads(REFERENCE.read_text())["games"]:
            with self.subTest(mode=game["mode"]):
                replies = self.replay(game)
                self.assertEqual(len(replies), len(game["digests"]), "one reply per command")
                for number, (reply, wanted) in enumerate(zip(replies, game["digests"])):
                    if digest(reply) != wanted:
                        self.fail("reply %d to %s differs from the reference: %s"
                                  % (number, game["sent"][number], json.dumps(compared(reply))))


if __name__ == "__main__":
    unittest.main()
