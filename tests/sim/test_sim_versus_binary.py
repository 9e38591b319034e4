"""The simulator against the real game: seeded games played by the simulator (sim_trace: a random policy
over its legal moves, the rotation power's turned moves among them, a few greedy games, and last a long
search game past the scores where the dealer's kinds widen) are replayed move by move through the binary's
automation interface, and every board, tray, score, star count and game over must agree. Each game is
dealt from its own seed through the `seed` command, after the mode's tutorial game has been played once."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "automation"))
from blockgrid import Game, button_ids  # noqa: E402
from bot import Bot  # noqa: E402

RANDOM_GAMES = int(os.environ.get("SIM_COMPARE_GAMES", "200"))
GREEDY_GAMES = 3
LONG_GAME_MOVES = 250  # the search game stops here, at some 2 000 points
WIDER_KINDS_FROM = {"classic": 1000, "survival": 800, "bomb": 800}
STAR_FLIGHT = 2.5  # seconds of game time by which every star of a move has reached the gauge
MARKS = {"none": 0, "star": 1, "bomb": 2}


def trace(mode, seed, policy, stars):
    """One simulated game as JSON records: the start, then one per move."""
    lines = subprocess.run([os.environ["SIM_TRACE"], "--mode", mode, "--seed", str(seed), "--policy", policy,
                            "--policy-seed", str(seed * 7), "--stars", str(stars), "--moves", str(LONG_GAME_MOVES)],
                           check=True, capture_output=True, text=True).stdout.splitlines()
    return [json.loads(line) for line in lines]


def comparable(state):
    """What the binary's state and the simulator's record must share."""
    tray = [None if piece is None else (piece["kind"], piece["colour"], MARKS.get(piece["mark"], piece["mark"]))
            for piece in state["tray"]]
    return {"board": state["board"], "marks": state["marks"], "tray": tray, "score": state["score"],
            "stars": state["stars"]}


class Replay:
    def __init__(self, game, mode):
        self.game, self.mode, self.bot = game, mode, Bot(game, mode, False)
        self.turned_moves, self.best_score, self.moves = 0, 0, 0

    def play_tutorial(self):
        self.bot.play_game()

    def replay(self, seed, policy):
        """Plays one seeded game in the binary and in the simulator (which starts with the stars the binary's
        game carried over from the last); returns a description of the first difference, or None."""
        game = self.game
        game.send({"cmd": "seed", "value": seed})
        self.bot.open_mode()
        game.wait("idle", 10)
        records = trace(self.mode, seed, policy, game.state()["stars"])
        for number, record in enumerate(records):
            if number:
                move = record["move"]
                self.turned_moves += move["turns"] > 0
                self.moves += 1
                if move["turns"]:
                    for _ in range(move["turns"]):
                        game.rotate(move["slot"])
                        game.wait("idle", 5)
                if not game.place(move["slot"], move["row"], move["col"])["placed"]:
                    return "move %d %s refused" % (number, move)
                game.wait("idle", 10)
                if record["starsEarned"]:
                    game.advance(STAR_FLIGHT)
            state = game.state()
            if comparable(state) != comparable(record):
                ours, theirs = comparable(state), comparable(record)
                return "after move %d: %s" % (number, "; ".join("%s binary %s, simulator %s" % (key, ours[key], theirs[key]) for key in ours if ours[key] != theirs[key]))
            if state["gameOver"] != record["gameOver"] and not record["gameOver"]:
                return "after move %d the binary's game is over" % number
        self.best_score = max(self.best_score, records[-1]["score"])
        if not records[-1]["gameOver"]:
            return None  # a long game cut short: the last of the mode
        if not game.until("gameover", 5)["reached"]:
            return "the simulator's game is over, the binary's is not"
        self.bot.run_until(lambda state: "over.home" in button_ids(state))
        game.tap("over.home")
        game.wait("scene:home")
        return None


def compare_mode(mode, seed):
    games = ([(seed + i, "random") for i in range(RANDOM_GAMES)] +
             [(seed + 100000 + i, "greedy") for i in range(GREEDY_GAMES)] + [(seed + 200000, "search")])
    with tempfile.TemporaryDirectory(prefix="blockgrid-sim-") as folder:
        with Game(seed=1, data_dir=folder, no_ads=True) as game:
            replay = Replay(game, mode)
            replay.play_tutorial()
            for game_seed, policy in games:
                difference = replay.replay(game_seed, policy)
                if difference:
                    return "%s seed %d (%s): %s" % (mode, game_seed, policy, difference)
            game.close()
    print("%s: %d games, %d moves (%d turned) alike; best score %d" % (mode, len(games), replay.moves,
                                                                      replay.turned_moves, replay.best_score),
          file=sys.stderr)
    # What the games must have reached for the comparison to mean something.
    if replay.best_score < WIDER_KINDS_FROM[mode] + 200:
        return "%s: no game passed the scores where the kinds widen (best %d)" % (mode, replay.best_score)
    if mode == "survival" and replay.turned_moves < 5:
        return "survival: only %d turned moves were compared" % replay.turned_moves
    return None


class SimulatorVersusBinary(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("BLOCKGRID_BINARY") or not os.environ.get("SIM_TRACE"):
            self.skipTest("BLOCKGRID_BINARY and SIM_TRACE are not set (ctest sets them)")

    def test_every_mode_plays_the_same_games(self):
        modes = ("classic", "survival", "bomb")
        with ThreadPoolExecutor(len(modes)) as pool:
            results = list(pool.map(compare_mode, modes, (1000, 2000, 3000)))
        self.maxDiff = None
        self.assertEqual([None] * len(modes), results)


if __name__ == "__main__":
    unittest.main()
