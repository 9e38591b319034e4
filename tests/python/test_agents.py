"""tools/agents: an agent reading the real game's state replies moves as it does in the simulator."""

import sys
import unittest
from pathlib import Path

import blockgrid_sim as bs

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "agents"))
from agents import StateAgent  # noqa: E402

MARKS = ("none", "star", "bomb")


def automation_state(obs):
    """The fields of the binary's `state` reply that an agent reads, made from a simulator observation."""
    named = bs.decode(obs)
    board = [[int(c) if c else -1 for c in row] for row in named["board"]]
    tray = [None if kind < 0 else {"kind": int(kind), "colour": 1, "mark": MARKS[mark], "video": False}
            for kind, mark in zip(named["tray_kinds"], named["tray_marks"])]
    return {"board": board, "marks": named["marks"].tolist(), "tray": tray, "score": int(named["score"]),
            "stars": int(named["stars"])}


class StateAgentTest(unittest.TestCase):
    def test_agents_pick_the_same_move_from_the_state_reply(self):
        for mode in ("classic", "survival", "bomb"):
            for name in ("greedy", "search"):
                env, agent = bs.Env(mode), StateAgent(name, mode)
                obs, _ = env.reset(seed=21, options={"stars": 6})
                for _ in range(40):
                    action = env.agent_action(name)
                    slot, row, col, turns = agent.move(automation_state(obs))
                    self.assertEqual(turns * 192 + slot * 64 + 8 * row + col, action, "%s %s" % (mode, name))
                    obs, _, terminated, _, _ = env.step(action)
                    if terminated:
                        self.assertIsNone(agent.move(automation_state(obs)))
                        break

    def test_an_unknown_agent_is_refused(self):
        with self.assertRaisesRegex(ValueError, "unknown agent"):
            StateAgent("clever", "classic")


if __name__ == "__main__":
    unittest.main()
