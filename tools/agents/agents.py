"""The agents, on the simulator and on the real game's automation state alike.

Each agent is a function of a `blockgrid_sim.Env` and returns an action; `action_for_state` turns the
real game's `state` reply into the same simulator position (board occupancy and tray kinds are all an
agent reads) and asks the agent for its move there, so an agent plays the binary as it plays the
simulator. The policies themselves are the simulator's (sim/Agents.cpp): "random", "greedy" (the pick of
tools/automation/bot.py: most lines, then the lowest board) and "search" (every order of the tray's pieces
and their placements, scored by the points on the way and the board left).
"""

import os
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def import_blockgrid_sim():
    """The module from $BLOCKGRID_SIM_PATH, else from the release build, else the dev build."""
    for folder in (os.environ.get("BLOCKGRID_SIM_PATH"), ROOT / "build/release/python", ROOT / "build/dev/python"):
        if folder and (Path(folder) / "blockgrid_sim").is_dir():
            sys.path.insert(0, str(folder))
            break
    import blockgrid_sim
    return blockgrid_sim


AGENTS = ("random", "greedy", "search")
