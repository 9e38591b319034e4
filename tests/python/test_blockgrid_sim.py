"""The Python module: reset, masks, steps, refused actions, determinism and the vector games' auto-reset."""

import unittest

import numpy as np

import blockgrid_sim as bs


def first_legal(env):
    return int(np.flatnonzero(env.action_masks())[0])


class EnvTest(unittest.TestCase):
    def test_reset_gives_an_empty_board_and_a_full_tray(self):
        env = bs.Env("classic")
        obs, info = env.reset(seed=3)
        named = bs.decode(obs)
        self.assertEqual(info["seed"], 3)
        self.assertTrue((named["board"] == 0).all())
        self.assertTrue((named["tray_kinds"] >= 0).all())
        self.assertEqual(named["score"], 0)
        self.assertTrue(env.observation_space.contains(obs))
        self.assertEqual(env.action_space.n, 192)
        self.assertEqual(bs.Env("survival").action_space.n, 768)

    def test_a_step_places_the_piece_and_scores_its_squares(self):
        env = bs.Env("bomb")
        env.reset(seed=11)
        action = first_legal(env)
        slot, square = action // 64, action % 64
        kind = bs.decode(env.reset(seed=11)[0])["tray_kinds"][slot]
        obs, reward, terminated, truncated, info = env.step(action)
        named = bs.decode(obs)
        self.assertGreater(reward, 0)
        self.assertEqual(named["score"], reward)
        self.assertNotEqual(named["board"][square // 8, square % 8], 0)
        self.assertEqual(named["tray_kinds"][slot], -1, "kind %d left its slot" % kind)
        self.assertFalse(terminated or truncated)

    def test_masks_hold_exactly_the_actions_a_step_takes(self):
        env = bs.Env("survival")
        rng = np.random.default_rng(5)
        env.reset(seed=5, options={"stars": 12})
        turned = 0
        for _ in range(60):
            mask = env.action_masks()
            turned += int(mask[192:].any())
            self.assertEqual(mask.dtype, bool)
            illegal = np.flatnonzero(~mask)
            for action in rng.choice(illegal, 5, replace=False):
                with self.assertRaises(ValueError):
                    env.core.clone().step(int(action))
            _, _, terminated, _, _ = env.step(int(rng.choice(np.flatnonzero(mask))))
            if terminated:
                break
        self.assertGreater(turned, 0, "twelve stars offer turned moves")

    def test_a_refused_action_raises_and_changes_nothing(self):
        env = bs.Env("classic")
        env.reset(seed=2)
        before, mask = env.render(), env.action_masks()
        bad = int(np.flatnonzero(~mask)[0])
        for action in (bad, -1, 192, 10 ** 6):
            with self.assertRaisesRegex(ValueError, "not legal|out of range|empty"):
                env.step(action)
        self.assertEqual(env.render(), before)
        self.assertTrue((env.action_masks() == mask).all())

    def test_the_same_seed_and_actions_give_the_same_game_and_a_custom_reward(self):
        def play(reward_fn=None):
            env = bs.Env("survival", reward_fn=reward_fn)
            env.reset(seed=9)
            rewards, terminated = [], False
            while not terminated:
                _, reward, terminated, _, _ = env.step(env.agent_action("greedy"))
                rewards.append(reward)
            return rewards, env.render()

        (rewards, end), (again, end_again) = play(), play()
        self.assertEqual((rewards, end), (again, end_again))
        lines_only, _ = play(lambda points, lines, stars, over: lines)
        self.assertLess(sum(lines_only), sum(rewards))
        env = bs.Env("survival")
        env.reset(seed=9)
        with self.assertRaisesRegex(ValueError, "game is over"):
            while True:
                env.step(env.agent_action("greedy"))


class VectorEnvTest(unittest.TestCase):
    def test_games_step_together_and_reset_when_they_end(self):
        envs = bs.VectorEnv(16, "classic")
        obs, _ = envs.reset(seed=100)
        self.assertEqual(obs.shape, (16, bs.OBSERVATION_SIZE))
        ended, steps = 0, 0
        while ended < 20:
            obs, reward, terminated, truncated, info = envs.step(envs.random_actions(steps))
            steps += 1
            ended += int(terminated.sum())
            self.assertEqual(set(info), {"points", "lines", "stars_earned", "final_score"})
            for i in np.flatnonzero(terminated):
                self.assertGreater(info["final_score"][i], 0)
                self.assertEqual(bs.decode(obs[i])["score"], 0, "the ended game's slot holds a new game")
                self.assertTrue((bs.decode(obs[i])["board"] == 0).all())
        self.assertFalse(truncated.any())

    def test_a_vector_game_is_the_single_game_of_its_seed(self):
        envs, env = bs.VectorEnv(4, "bomb"), bs.Env("bomb")
        obs, _ = envs.reset(seed=40)
        single, _ = env.reset(seed=42)
        self.assertTrue((obs[2] == single).all())
        for step in range(10):
            actions = envs.random_actions(step)
            obs, reward, terminated, _, _ = envs.step(actions)
            single, single_reward, single_over, _, _ = env.step(actions[2])
            self.assertEqual(reward[2], single_reward)
            if single_over:
                break
            self.assertTrue((obs[2] == single).all())

    def test_one_refused_action_steps_no_game(self):
        envs = bs.VectorEnv(3, "survival")
        obs, _ = envs.reset(seed=1)
        actions = envs.random_actions()
        actions[1] = int(np.flatnonzero(~envs.action_masks()[1])[0])
        with self.assertRaisesRegex(ValueError, "game 1"):
            envs.step(actions)
        self.assertTrue((envs.reset(seed=1)[0] == obs).all())
        with self.assertRaisesRegex(ValueError, "one action per game"):
            envs.step([0, 0])


class AgentTest(unittest.TestCase):
    def test_agents_play_whole_games_and_the_search_beats_greedy(self):
        greedy, _ = bs.play_games("greedy", "classic", 1, 8)
        search, moves = bs.play_games("search", "classic", 1, 8)
        self.assertTrue((moves > 0).all())
        self.assertGreater(np.median(search), np.median(greedy))
        with self.assertRaisesRegex(ValueError, "unknown agent"):
            bs.play_games("clever", "classic", 1, 1)

    def test_carried_stars_start_each_survival_game_where_the_last_ended(self):
        carried, _ = bs.play_games("greedy", "survival", 3, 4, stars=20, carry_stars=True)
        env, stars = bs.Env("survival"), 20
        for i, score in enumerate(carried):
            env.reset(seed=3 + i, options={"stars": stars})
            terminated = False
            while not terminated:
                _, _, terminated, _, info = env.step(env.agent_action("greedy"))
            self.assertEqual(info["score"], score)
            stars = env.core.stars


if __name__ == "__main__":
    unittest.main()


class SpacesTest(unittest.TestCase):
    def test_with_gymnasium_installed_the_spaces_are_its_own(self):
        import importlib
        import sys
        import types

        made = []

        class Space:
            def __init__(self, *args, **kwargs):
                made.append((type(self).__name__, args))

        fake = types.ModuleType("gymnasium")
        fake.spaces = types.SimpleNamespace(Box=type("Box", (Space,), {}), Discrete=type("Discrete", (Space,), {}))
        sys.modules["gymnasium"] = fake
        try:
            module = importlib.reload(bs)
            env = module.Env("survival")
            self.assertIsInstance(env.action_space, fake.spaces.Discrete)
            self.assertIsInstance(env.observation_space, fake.spaces.Box)
            self.assertIn(("Discrete", (768,)), made)
        finally:
            del sys.modules["gymnasium"]
            importlib.reload(bs)
        self.assertIsInstance(bs.Env("classic").action_space, bs.Discrete)
