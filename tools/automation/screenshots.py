#!/usr/bin/env python3
"""Takes the README's pictures from the real game, headless, through the automation interface.

    tools/automation/screenshots.py [--binary PATH] [--out docs/screenshots] [--seed 1] [--window 360x640]

One game process on a fresh data folder and a fixed seed, so every run takes the same pictures: the home
screen; a game in progress in each mode, once its tutorial has been played and a real game has a few
moves on the board (in survival and bomb, with stars or bombs in sight); and the result screen at the end
of a classic game. The bot (bot.py) plays the moves. Ads are off: the pictures show the game itself.
Each picture is reduced to a palette by pngquant (scripts/install-deps.sh installs it), a quarter of the
bytes for the README to load, with no difference one can see at this size.
"""

import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from blockgrid import CommandError, Game, button_ids  # noqa: E402
from bot import Bot  # noqa: E402

MODES = ("classic", "survival", "bomb")
FILLED_SQUARES = 16  # a game counts as under way with this many squares on the board...
MARKS_ON_BOARD = 2  # ...and, in survival and bomb, this many stars or bombs on the board
MOST_GAMES = 5  # games a mode may take to get under way before the script gives up
SETTLE = 1.5  # seconds of game time for the last animations (a dialog sliding in, points rising) to end


def filled(state):
    return sum(colour != -1 for line in state["board"] for colour in line)


def marks_on_board(state):
    return sum(mark != 0 for line in state["marks"] for mark in line)


def under_way(state):
    """A real game (no tutorial) with enough on the board to show and a full tray, waiting for a move."""
    if state["tutorial"] or state["busy"] or state["dialogs"] or state["gameOver"]:
        return False
    if filled(state) < FILLED_SQUARES or None in state["tray"]:
        return False
    return state["mode"] == "classic" or marks_on_board(state) >= MARKS_ON_BOARD


class Photographer:
    """Walks one game process through the screens worth showing and saves each as a PNG in `out`."""

    def __init__(self, game, scratch, out):
        self.game, self.scratch, self.out = game, scratch, out

    def shoot(self, name):
        self.game.advance(SETTLE)
        full, small = self.scratch / (name + ".png"), self.out / (name + ".png")
        self.game.screenshot(full)
        subprocess.run(["pngquant", "--quality", "80-100", "--speed", "1", "--strip", "--force",
                        "--output", str(small), str(full)], check=True)
        print("screenshots: %s" % small, flush=True)

    def home(self):
        self.game.wait("scene:home")
        self.game.wait("idle")
        self.shoot("home")

    def mode_in_progress(self, mode):
        """Plays the mode's tutorial, then real games until one is under way (a game that ends first is
        replayed from its result screen); pictures it and goes home through the pause menu (the game is
        saved and resumes next time)."""
        bot = Bot(self.game, mode, watch_videos=False)
        bot.open_mode()
        for _ in range(MOST_GAMES):
            state = bot.run_until(lambda state: under_way(state) or "over.restart" in button_ids(state))
            if not state["gameOver"]:
                break
            self.game.tap("over.restart")
            self.game.wait("nodialog")
            self.game.wait("idle")
        else:
            raise CommandError("no %s game of %d showed enough before it ended; try another --seed"
                               % (mode, MOST_GAMES))
        self.shoot(mode)
        print("screenshots: %s after %d moves played, %d points" % (mode, bot.moves, state["score"]), flush=True)
        self.game.key("p")
        self.game.wait("dialog:menu")
        self.game.wait("idle")
        self.game.tap("menu.home")
        self.game.wait("scene:home")

    def game_over(self, mode):
        """Plays the mode's saved game to its end and pictures the result screen."""
        bot = Bot(self.game, mode, watch_videos=False)
        bot.open_mode()
        state = bot.run_until(lambda state: "over.home" in button_ids(state))
        self.game.wait("idle")
        self.shoot("gameover")
        print("screenshots: the %s game ended with %d points" % (mode, state["score"]), flush=True)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", help="the game (default: $BLOCKGRID_BINARY, else build/dev/host/blockgrid)")
    parser.add_argument("--out", default="docs/screenshots", help="folder for the PNGs (default docs/screenshots)")
    parser.add_argument("--seed", type=int, default=1, help="the game's random seed (default 1)")
    parser.add_argument("--window", default="360x640", help="window size, the pictures' size (default 360x640)")
    args = parser.parse_args(argv)
    if not shutil.which("pngquant"):
        parser.error("pngquant is not installed (scripts/install-deps.sh installs it)")
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    with tempfile.TemporaryDirectory(prefix="blockgrid-shots-") as folder:
        scratch = Path(folder)
        with Game(binary=args.binary, seed=args.seed, data_dir=scratch / "data", lang="en", no_ads=True,
                  extra=("--window", args.window), log=scratch / "game.log") as game:
            try:
                take_all(Photographer(game, scratch, out))
            except CommandError:
                game.close()
                print_log_tail(scratch / "game.log")  # the folder goes with the error
                raise
            return game.close()


def take_all(photographer):
    photographer.home()
    for mode in MODES:
        photographer.mode_in_progress(mode)
    photographer.game_over("classic")


def print_log_tail(log, lines=20):
    if log.exists():
        tail = "".join(log.read_text(errors="replace").splitlines(True)[-lines:])
        print("--- the game's log, last lines:\n%s" % tail, file=sys.stderr)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (CommandError, OSError, subprocess.CalledProcessError) as error:
        print("screenshots: %s" % error, file=sys.stderr)
        sys.exit(1)
