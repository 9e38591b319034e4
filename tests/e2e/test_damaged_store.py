"""A settings.db damaged on disk is repaired at the next start: the best score and the saved game survive, the
damaged file is kept beside it, and the player is told once, in their language."""

import unittest

from support import GameTestCase
from bot import Bot

PAGE_TYPE_INDEX_LEAF = 10


def damage_the_index(path, key=b"bestScoreNum"):
    """Changes one letter of `key` in the key index only: the table still holds every row, the file still
    passes SQLite's quick check, and every later commit that touches the index would fail."""
    data = bytearray(path.read_bytes())
    page_size = int.from_bytes(data[16:18], "big")
    at = data.find(key)
    while at >= 0:
        page = at // page_size
        if page > 0 and data[page * page_size] == PAGE_TYPE_INDEX_LEAF:
            data[at + len(key) - 1] ^= 0x20
            path.write_bytes(bytes(data))
            return
        at = data.find(key, at + 1)
    raise AssertionError("the key is in no index leaf")


class DamagedStoreTest(GameTestCase):
    def test_a_damaged_index_is_repaired_and_told_once_in_the_players_language(self):
        with self.start(seed=5) as game:
            Bot(game, "classic", watch_videos=False).play_game()
            game.tap("home.classic")
            game.wait("scene:game", 10)
            best = game.state()["best"]
            game.quit()
        self.assertGreater(best, 0)
        damage_the_index(self.data_dir / "settings.db")

        with self.start(seed=6, lang="es") as game:
            game.wait("scene:home", 30)
            game.advance(0.5)
            self.assertIn("messageBox", game.state()["overlays"])
            game.screenshot(self.data_dir.parent / "repaired.png")
            game.key("escape")
            game.advance(0.2)
            self.assertNotIn("messageBox", game.state()["overlays"])
            game.tap("home.classic")
            game.wait("scene:game", 10)
            self.assertEqual(game.state()["best"], best)
            game.quit()
        kept = [p for p in self.data_dir.glob("settings.db.corrupt-*") if not p.name.endswith(("-wal", "-shm"))]
        self.assertEqual(len(kept), 1, "the damaged file is kept beside the repaired one")

        with self.start(seed=7) as game:  # told once: the repaired file is sound
            game.wait("scene:home", 30)
            game.advance(0.5)
            self.assertNotIn("messageBox", game.state()["overlays"])


if __name__ == "__main__":
    unittest.main()
