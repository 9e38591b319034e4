#!/usr/bin/env python3
"""Crash trials: kills the real game with SIGKILL at random moments of a move and checks what survives.

    tools/automation/crash_trials.py --trials 1000

For each mode a reference game is played once (seeded, so every replay of it is the same game) and the
position after every move is recorded. Each trial replays the reference up to a random move, sends that
move and some frames without waiting for the answers, and kills the process a random few milliseconds
later — in the middle of the drop, the clearing, the refill or the save. Then:

- the store passes SQLite's `PRAGMA integrity_check`;
- the restarted game resumes the position after the move in flight or after the last settled move: with the
  kill during move j, the position after move j or after move j - 1 (never a mix, never an older one);
- no best score went down.

Prints one line per failure and the totals; exits 1 when any trial failed.
"""

import argparse
import os
import random
import shutil
import signal
import sqlite3
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from blockgrid import Game  # noqa: E402
from bot import Bot, ranked_moves  # noqa: E402

MODES = ("classic", "survival", "bomb")
LONGEST_GAME = 60  # moves of a reference game at most, so a trial replays little
# How many trials resumed the move in flight (0) or the last settled one (1).
OUTCOMES = [0, 0]


def position(state):
    """What a resumed game must give back: the board with its marks, and the score."""
    return (state["board"], state["marks"], state["score"])


def finish_tutorials(binary, data_dir, seed):
    """Plays one game of each mode in the folder, so its tutorials are done before the trials copy it."""
    with Game(binary=binary, seed=seed, data_dir=data_dir) as game:
        for mode in MODES:
            Bot(game, mode, watch_videos=False).play_game()


def open_mode(game, mode):
    game.wait("scene:home", 30)
    game.tap("home." + mode)
    game.wait("scene:game", 5)
    game.wait("idle", 10)


def reference_game(binary, template, mode, seed, scratch):
    """The moves of one seeded game and the position before each move and after the last one."""
    data = Path(scratch) / ("reference-" + mode)
    shutil.copytree(template, data)
    moves, positions = [], []
    with Game(binary=binary, seed=seed, data_dir=data) as game:
        open_mode(game, mode)
        state = game.state()
        while len(moves) < LONGEST_GAME and not state["gameOver"] and not state["dialogs"]:
            positions.append(position(state))
            move = next((m for m in ranked_moves(state)[:8] if game.place(*m)["placed"]), None)
            if move is None:
                break
            moves.append(move)
            state = game.state()
        positions.append(position(state))
        best = state["best"]
    # The last move ends the game (a finished game is not kept), so trials stop one short of it.
    if state["gameOver"]:
        moves.pop()
    return moves, positions, best


def integrity(data):
    connection = sqlite3.connect(str(data / "settings.db"))
    try:
        return connection.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        connection.close()


def trial(binary, template, mode, seed, reference, rng, scratch, number):
    """One kill and its checks; returns a failure text, or None."""
    moves, positions, best_before = reference
    data = Path(scratch) / ("trial-%d" % number)
    shutil.copytree(template, data)
    killed_during = rng.randrange(len(moves))
    game = Game(binary=binary, seed=seed, data_dir=data)
    try:
        open_mode(game, mode)
        for move in moves[:killed_during]:
            game.place(*move)
        slot, row, col = moves[killed_during]
        frames = rng.choice((0, 0.05, 0.2, 0.5, 1.0))
        game.process.stdin.write('{"cmd":"place","slot":%d,"row":%d,"col":%d}\n' % (slot, row, col))
        game.process.stdin.write('{"cmd":"advance","seconds":%s}\n' % frames)
        game.process.stdin.flush()
        time.sleep(rng.uniform(0, 0.02))
    finally:
        game.process.send_signal(signal.SIGKILL)
        game.process.wait()
    check = integrity(data)
    if check != "ok":
        return "trial %d (%s, killed during move %d): integrity check says %s" % (number, mode, killed_during, check)
    with Game(binary=binary, seed=seed + 1, data_dir=data) as game:
        open_mode(game, mode)
        state = game.state()
    found = resumed_move(killed_during, positions, position(state))
    shutil.rmtree(data, ignore_errors=True)
    if found is None:
        return "trial %d (%s, killed during move %d): resumed a position that is none of moves %s (score %d)" % (
            number, mode, killed_during, [killed_during, killed_during + 1], state["score"])
    if state["best"] < best_before:
        return "trial %d (%s): the best score went down from %d to %d" % (number, mode, best_before, state["best"])
    OUTCOMES[killed_during + 1 - found] += 1
    return None


def resumed_move(in_flight, positions, resumed):
    """Which position a game stopped during move `in_flight` resumed: the one after that move, or the one
    after the last settled move (before it); None for anything else, an older position above all."""
    for index in (in_flight + 1, in_flight):
        if 0 <= index < len(positions) and positions[index] == resumed:
            return index
    return None


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--trials", type=int, default=1000, help="kills in all (default 1000), spread over the modes")
    parser.add_argument("--seed", type=int, default=3, help="seed of the reference games and the kill moments")
    parser.add_argument("--binary", help="the game (default: $BLOCKGRID_BINARY, else build/dev/host/blockgrid)")
    args = parser.parse_args(argv)
    rng = random.Random(args.seed)
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="blockgrid-crash-") as scratch:
        template = Path(scratch) / "template"
        finish_tutorials(args.binary, template, args.seed)
        references = {mode: reference_game(args.binary, template, mode, args.seed + index, scratch)
                      for index, mode in enumerate(MODES)}
        failures = []
        for number in range(args.trials):
            mode = MODES[number % len(MODES)]
            failure = trial(args.binary, template, mode, args.seed + MODES.index(mode), references[mode], rng,
                            scratch, number)
            if failure:
                failures.append(failure)
                print(failure, flush=True)
    seconds = time.monotonic() - started
    print("crash trials: %d kills, %d failures, in %.0f s (reference games of %s moves); resumed the move in "
          "flight %d times, the last settled move %d"
          % (args.trials, len(failures), seconds, "/".join(str(len(references[m][0])) for m in MODES), *OUTCOMES))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
