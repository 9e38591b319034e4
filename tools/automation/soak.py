#!/usr/bin/env python3
"""Soak: the bot plays many games in one game process; memory must stay flat and the log clean.

    tools/automation/soak.py --games 10000 [--draw]

Resident memory (VmRSS) is sampled every 100 games (a tenth of a shorter run). After the warm-up (the first 500 games, or a fifth of
the run when it is shorter) it is the baseline; the run passes when the last sample is within 5 % of it
and the game's log has no error line (a failed save, an unreadable file, a missing asset). A game the bot
cannot finish is abandoned from the pause menu and listed; it does not end the run. The modes take
turns, a game each. Prints games per second and the memory figures; exits 1 on a failure.
"""

import argparse
import re
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from blockgrid import CommandError, Game  # noqa: E402
from bot import Bot  # noqa: E402

MODES = ("classic", "survival", "bomb")
SAMPLE_EVERY = 100  # games between memory samples (fewer in a short run, so it has ten samples)
TOLERANCE = 0.05
# Log lines that mean something went wrong (the game logs every failure it recovers from as one line).
ERROR_LINE = re.compile(r"could not|cannot be saved|not found|unreadable|moved aside|failed", re.IGNORECASE)


def resident_kib(pid):
    for line in Path("/proc/%d/status" % pid).read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def abandon(game):
    """A game the bot could not finish: a fresh one from the pause menu, not kept, then home."""
    for button in ("hud.pause", "menu.replay", "hud.pause", "menu.home"):
        game.advance(0.5)
        if button in [b["id"] for b in game.state()["buttons"]]:
            game.tap(button)
    game.wait("scene:home", 10)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--games", type=int, default=10000, help="games to play (default 10000)")
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("--draw", action="store_true", help="draw every frame (--automation-draw)")
    parser.add_argument("--continue", dest="watch", action="store_true",
                        help="watch the rewarded videos (a continue after every game over: longer games)")
    parser.add_argument("--binary", help="the game (default: $BLOCKGRID_BINARY, else build/dev/host/blockgrid)")
    args = parser.parse_args(argv)
    every = min(SAMPLE_EVERY, max(1, args.games // 10))
    warm_up = min(500, max(every, args.games // 5 // every * every))
    samples, baseline, stuck = [], None, []
    with tempfile.TemporaryDirectory(prefix="blockgrid-soak-") as scratch:
        log = Path(scratch) / "game.log"
        started = time.monotonic()
        with Game(binary=args.binary, seed=args.seed, data_dir=Path(scratch) / "data", draw=args.draw,
                  log=log) as game:
            bots = {mode: Bot(game, mode, watch_videos=args.watch) for mode in MODES}
            for number in range(1, args.games + 1):
                try:
                    bots[MODES[number % len(MODES)]].play_game()
                except CommandError as error:
                    stuck.append("game %d: %s" % (number, str(error)[:300]))
                    print("stuck, game abandoned: " + stuck[-1], flush=True)
                    abandon(game)
                if number % every == 0:
                    samples.append(resident_kib(game.process.pid))
                    if number == warm_up:
                        baseline = samples[-1]
                    print("%d games, %.1f MiB resident" % (number, samples[-1] / 1024), flush=True)
            code = game.close()
        seconds = time.monotonic() - started
        errors = [line for line in log.read_text(errors="replace").splitlines() if ERROR_LINE.search(line)]
    baseline = baseline or (samples[0] if samples else 0)
    end = samples[-1] if samples else 0
    growth = (end - baseline) / baseline if baseline else 0.0
    print("soak: %d games in %.0f s (%.2f games/s%s); resident %.1f MiB after %d games, %.1f MiB at the end "
          "(%+.1f %%), peak %.1f MiB; %d error lines; %d games the bot could not finish; exit code %d"
          % (args.games, seconds, args.games / seconds, ", every frame drawn" if args.draw else "",
             baseline / 1024, warm_up, end / 1024, growth * 100, max(samples, default=0) / 1024, len(errors),
             len(stuck), code))
    for line in errors[:10]:
        print("  " + line)
    return 0 if abs(growth) <= TOLERANCE and not errors and code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
