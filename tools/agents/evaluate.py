#!/usr/bin/python3
"""Plays an agent over many simulated games and prints games per second and the score distribution.

    tools/agents/evaluate.py --agent search --mode classic --games 10000 --seed 1

Game i is dealt from seed S + i, as the real game deals it after the automation command
{"cmd":"seed","value":S+i} (tools/automation/bot.py --agent plays the same games in the binary).
"""

import argparse
import statistics
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from agents import AGENTS, import_blockgrid_sim  # noqa: E402


def percentile(sorted_scores, fraction):
    return sorted_scores[min(len(sorted_scores) - 1, int(fraction * len(sorted_scores)))]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--agent", choices=AGENTS, default="greedy")
    parser.add_argument("--mode", choices=("classic", "survival", "bomb"), default="classic")
    parser.add_argument("--games", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--threads", type=int, default=1, help="games played side by side (default 1)")
    parser.add_argument("--scores", action="store_true", help="print every game's score")
    parser.add_argument("--stars", type=int, default=0, help="survival: the stars the first game starts with")
    parser.add_argument("--carry-stars", action="store_true",
                        help="survival: each game starts with the stars the one before ended with, as in the real "
                             "game (plays the games one after another: --threads 1)")
    args = parser.parse_args(argv)
    if args.games < 1 or args.threads < 1:
        parser.error("--games and --threads must be at least 1")
    if args.carry_stars and args.threads != 1:
        parser.error("--carry-stars plays the games in order: leave --threads at 1")
    bs = import_blockgrid_sim()

    started = time.monotonic()
    chunk = -(-args.games // args.threads)
    starts = range(0, args.games, chunk)
    with ThreadPoolExecutor(args.threads) as pool:  # the games run without the interpreter lock
        parts = list(pool.map(lambda first: bs.play_games(args.agent, args.mode, args.seed + first,
                                                           min(chunk, args.games - first), args.stars,
                                                           args.carry_stars), starts))
    seconds = time.monotonic() - started
    scores = sorted(int(s) for part, _ in parts for s in part)
    moves = sum(int(m.sum()) for _, m in parts)
    if args.scores:
        print(" ".join(str(int(s)) for part, _ in parts for s in part))
    print("%s, %s: %d games in %.1f s (%.1f games/s, %.0f moves/s); scores min %d, median %g, mean %.1f, "
          "p90 %d, max %d" % (args.agent, args.mode, len(scores), seconds, len(scores) / seconds, moves / seconds,
                              scores[0], statistics.median(scores), statistics.mean(scores),
                              percentile(scores, 0.9), scores[-1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
