#!/usr/bin/env python3
"""Starts the game headless, opens a classic game, plays one move and saves a screenshot.

    tools/automation/example.py [shot.png]

A fresh data folder means the first classic game is its tutorial, whose move is the 2 x 2 square in the
gap of rows 3-4, columns 3-4; the bot's move picker finds it like any other move.
"""

import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from blockgrid import Game  # noqa: E402
from bot import ranked_moves  # noqa: E402


def main():
    shot = Path(sys.argv[1] if len(sys.argv) > 1 else "example.png").resolve()
    with tempfile.TemporaryDirectory() as data, Game(seed=7, data_dir=data) as game:
        game.wait("scene:home")
        game.tap("home.classic")
        game.wait("scene:game")
        game.wait("idle")
        state = game.state()
        slot, row, col = ranked_moves(state)[0]
        placed = game.place(slot, row, col)["placed"]
        print("slot %d to row %d, column %d: %s" % (slot, row, col, "placed" if placed else "refused"))
        game.screenshot(shot)
        print("score %d; screenshot in %s" % (game.state()["score"], shot))
        return game.close()


if __name__ == "__main__":
    sys.exit(main())
