"""What the crash and power-cut trials accept as a resumed game: the move in flight or the last settled one."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "automation"))
from crash_trials import resumed_move  # noqa: E402


class ResumedMoveTest(unittest.TestCase):
    def test_only_the_move_in_flight_or_the_last_settled_one_is_accepted(self):
        positions = ["start", "after 1", "after 2", "after 3"]
        cases = [
            (2, "after 3", 3),     # the move in flight was saved
            (2, "after 2", 2),     # the last settled move
            (2, "after 1", None),  # older than the last settled move
            (2, "start", None),
            (0, "start", 0),
            (0, "something else", None),
        ]
        for in_flight, resumed, expected in cases:
            with self.subTest(in_flight=in_flight, resumed=resumed):
                self.assertEqual(resumed_move(in_flight, positions, resumed), expected)


if __name__ == "__main__":
    unittest.main()
