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
    """The module from $BLOCKGRID_SIM_PATH, else from the Python path, else from the release build, else
    from the dev build."""
    folder = os.environ.get("BLOCKGRID_SIM_PATH")
    if folder:
        sys.path.insert(0, folder)
    try:
        import blockgrid_sim
        return blockgrid_sim
    except ImportError:
        if folder:
            raise
    for folder in (ROOT / "build/release/python", ROOT / "build/dev/python"):
        if (folder / "blockgrid_sim").is_dir():
            sys.path.insert(0, str(folder))
            break
    import blockgrid_sim
    return blockgrid_sim


AGENTS = ("random", "greedy", "search")

MARK_TEXT = {"none": "-", "star": "*", "bomb": "!"}


def position_text(state, mode):
    """The real game's `state` reply as the model's text form, for Core.load: what a player sees."""
    lines = ["blockgrid-state 1", "mode " + mode, "score %d" % state["score"], "moves 0",
             "stars %d 0 0" % state["stars"], "continue 0 0 0", "lastset -1 -1 -1"]
    for piece in state["tray"]:
        if piece is None:
            lines.append("piece -1 0 - 0")
        else:
            lines.append("piece %d %d %s %d" % (piece["kind"], piece["colour"], MARK_TEXT[piece["mark"]],
                                                1 if piece["video"] else 0))
    for row in reversed(range(8)):
        squares = []
        for col in range(8):
            colour, mark = state["board"][row][col], state["marks"][row][col]
            squares.append("." if colour == -1 else "%d%s" % (colour, {0: "", 1: "*", 2: "!"}[mark]))
        lines.append("row " + " ".join(squares))
    return "\n".join(lines) + "\n"


class StateAgent:
    """An agent that plays from the real game's state replies: move(state) -> (slot, row, col, turns)."""

    def __init__(self, name, mode):
        self.bs = import_blockgrid_sim()
        if name not in AGENTS:
            raise ValueError("unknown agent %r (%s)" % (name, ", ".join(AGENTS)))
        self.name, self.mode, self.core = name, mode, self.bs.Core(mode)

    def move(self, state):
        self.core.load(position_text(state, self.mode))
        if self.core.over:
            return None
        action = self.core.agent_action(self.name)
        turns, rest = divmod(action, 192)
        slot, square = divmod(rest, 64)
        return slot, square // 8, square % 8, turns
