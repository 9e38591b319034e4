#!/usr/bin/env python3
"""Power-cut trials: cuts the power under the real game at random moments of play and checks what survives.

    tools/automation/power_trials.py --trials 1000 --shim build/release/tests/libpowercut.so

The game runs with a test layer loaded under it (tests/support/powercut/powercut.c, by LD_PRELOAD) that
watches every write to the data folder and remembers what each one replaced until the file is synced. Each
trial replays a seeded reference game up to a random move, arms the layer to cut the power at a random
write or sync a few operations later, and goes on playing, one move and one reply at a time, until the cut
(or, in a third of the trials, quits: the close sequence saves and folds the store's log into its file):
then every write not yet synced is taken back and the process ends on the spot. Then:

- the store opens and passes SQLite's `PRAGMA integrity_check`;
- the restarted game resumes the last synced position: after the last move that was answered, or after
  the move in flight when its save reached the disk before the cut (never a mix, never an older one);
- no best score went down.

Prints one line per failure and the totals; exits 1 when any trial failed.
"""

import argparse
import collections
import os
import random
import shutil
import sqlite3
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from blockgrid import CommandError, Game  # noqa: E402
from crash_trials import MODES, finish_tutorials, integrity, open_mode, position, reference_game, resumed_move  # noqa: E402

CUT_STATUS = 77  # how the layer ends the process
CUT_AT = collections.Counter()  # "operation file" of every cut
LONGEST_WAIT = 8  # operations after arming at most: a move writes and syncs a few times, a close about ten


def default_shim():
    build = Path(__file__).resolve().parents[2] / "build"
    for preset in ("release", "dev"):
        shim = build / preset / "tests" / "libpowercut.so"
        if shim.exists():
            return shim
    return None


BEST_KEYS = {"classic": "bestScoreNum", "survival": "bestScoreStairNum", "bomb": "bestScoreBombNum"}


def stored_best(data, mode):
    """The best score the folder holds for the mode (the head-up display shows a running game's score once
    it passes it, so the reference game's display is no measure)."""
    connection = sqlite3.connect(str(data / "settings.db"))
    try:
        row = connection.execute("SELECT value FROM settings WHERE key = ?", (BEST_KEYS[mode],)).fetchone()
        return row[0] if row else 0
    finally:
        connection.close()


def trial(binary, shim, template, mode, seed, reference, rng, scratch, number):
    """One power cut and its checks; returns (failure text or None, how the game resumed or None)."""
    moves, positions, _ = reference
    best_before = stored_best(template, mode)
    data = Path(scratch) / ("trial-%d" % number)
    shutil.copytree(template, data)
    arm = Path(scratch) / ("arm-%d" % number)
    start = rng.randrange(len(moves))
    trace = Path(scratch) / ("cut-%d" % number)
    env = {"LD_PRELOAD": str(shim), "POWERCUT_DIR": str(data.resolve()), "POWERCUT_ARM": str(arm),
           "POWERCUT_TRACE": str(trace)}
    game = Game(binary=binary, seed=seed, data_dir=data, env=env)
    answered = start
    try:
        open_mode(game, mode)
        for move in moves[:start]:
            game.place(*move)
        quitting = rng.random() < 1 / 3
        arm.write_text("%d\n" % rng.randint(1, LONGEST_WAIT + (3 if quitting else 0)))
        if quitting:  # the close sequence: the last save, then the store folds its log into the file
            game.quit()
            game.process.wait(timeout=60)
        for move in moves[start:] if not quitting else ():
            game.place(*move)
            answered += 1
    except (CommandError, BrokenPipeError):
        pass
    finally:
        if game.process.poll() is None:
            game.process.kill()
        code = game.process.wait()
        game.close()
    if code != CUT_STATUS:
        shutil.rmtree(data, ignore_errors=True)
        return None, None  # the game ran out of moves or quit before the cut: nothing to judge
    CUT_AT[trace.read_text().strip() if trace.exists() else "?"] += 1
    check = integrity(data)
    if check != "ok":
        return "trial %d (%s, cut during move %d): integrity check says %s" % (number, mode, answered, check), None
    with Game(binary=binary, seed=seed + 1, data_dir=data) as resumed:
        open_mode(resumed, mode)
        state = resumed.state()
    shutil.rmtree(data, ignore_errors=True)
    found = resumed_move(answered, positions, position(state))
    if found is None:
        return "trial %d (%s, cut during move %d): resumed a position that is none of moves %s (score %d)" % (
            number, mode, answered, [answered, answered + 1], state["score"]), None
    if state["best"] < best_before:
        return "trial %d (%s): the best score went down from %d to %d" % (number, mode, best_before, state["best"]), None
    return None, answered + 1 - found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--trials", type=int, default=1000, help="power cuts in all (default 1000), over the modes")
    parser.add_argument("--seed", type=int, default=5, help="seed of the reference games and the cut moments")
    parser.add_argument("--binary", help="the game (default: $BLOCKGRID_BINARY, else build/dev/host/blockgrid)")
    parser.add_argument("--shim", help="the power-cut layer (default: $POWERCUT_LIBRARY, else found in build/)")
    args = parser.parse_args(argv)
    shim = args.shim or os.environ.get("POWERCUT_LIBRARY") or default_shim()
    if not shim or not Path(shim).exists():
        parser.error("the power-cut layer libpowercut.so was not found; build the 'powercut' target or give --shim")
    rng = random.Random(args.seed)
    started = time.monotonic()
    outcomes, cuts, failures = [0, 0], 0, []
    with tempfile.TemporaryDirectory(prefix="blockgrid-power-") as scratch:
        template = Path(scratch) / "template"
        finish_tutorials(args.binary, template, args.seed)
        references = {mode: reference_game(args.binary, template, mode, args.seed + index, scratch)
                      for index, mode in enumerate(MODES)}
        for number in range(args.trials):
            mode = MODES[number % len(MODES)]
            failure, outcome = trial(args.binary, Path(shim).resolve(), template, mode,
                                     args.seed + MODES.index(mode), references[mode], rng, scratch, number)
            if failure:
                failures.append(failure)
                print(failure, flush=True)
            elif outcome is not None:
                cuts += 1
                outcomes[outcome] += 1
    seconds = time.monotonic() - started
    print("power trials: %d trials, %d power cuts, %d failures, in %.0f s; resumed the move in flight %d times, "
          "the last answered move %d; cut at %s" % (args.trials, cuts, len(failures), seconds, *outcomes,
                                                     ", ".join("%s %d" % item for item in sorted(CUT_AT.items()))))
    return 1 if failures or cuts < args.trials // 2 else 0


if __name__ == "__main__":
    sys.exit(main())
