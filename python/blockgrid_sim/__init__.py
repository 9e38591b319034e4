"""Blockgrid's rules at millions of moves a second, for bots and learning agents.

    import blockgrid_sim
    env = blockgrid_sim.Env("survival")
    obs, info = env.reset(seed=7)
    obs, reward, terminated, truncated, info = env.step(env.action_masks().nonzero()[0][0])

Actions: turns * 192 + slot * 64 + 8 * row + col, the head square of the tray slot's piece landing on
(row, col), row 0 at the bottom; turns (survival only: 768 actions, else 192) is how many quarter turns the
rotation power gives the piece first, paid with six stars. `action_masks()` tells which are legal.
Observation: one int32 vector, laid out as OBSERVATION says (board colours 0 empty or 1..7, marks 0 none,
1 star, 2 bomb, tray kinds -1 for an empty slot, tray marks, grey 1 for a piece that fits nowhere as it is,
score, stars, mode 0 classic, 1 survival, 2 bomb); `decode(obs)` splits it into named arrays.
Reward: the points the move scored (its squares, 5 a (a + 1) for a lines, one per square a bomb blasts),
or what `reward_fn(points, lines, stars_earned, terminated)` returns.
"""

import numpy as np

from ._core import ACTIONS_PER_TURN, OBSERVATION_SIZE, Core, VectorCore, play_games  # noqa: F401

MODES = ("classic", "survival", "bomb")
OBSERVATION = {"board": slice(0, 64), "marks": slice(64, 128), "tray_kinds": slice(128, 131),
               "tray_marks": slice(131, 134), "tray_grey": slice(134, 137), "score": 137, "stars": 138, "mode": 139}
AGENTS = ("random", "greedy", "search")

try:
    import gymnasium
except ImportError:  # the spaces are then described in plain Python
    gymnasium = None


class Discrete:
    """Actions 0 .. n - 1 (Gymnasium's Discrete when Gymnasium is installed)."""

    def __init__(self, n):
        self.n, self.shape, self.dtype = n, (), np.int64

    def contains(self, x):
        return isinstance(x, (int, np.integer)) and 0 <= x < self.n

    def __repr__(self):
        return "Discrete(%d)" % self.n


class Box:
    """Integer vectors within [low, high] (Gymnasium's Box when Gymnasium is installed)."""

    def __init__(self, low, high, shape, dtype):
        self.low, self.high, self.shape, self.dtype = low, high, shape, dtype

    def contains(self, x):
        x = np.asarray(x)
        return x.shape == self.shape and bool(np.all(x >= self.low) and np.all(x <= self.high))

    def __repr__(self):
        return "Box(%s, %s, %s, %s)" % (self.low.min(), self.high.max(), self.shape, np.dtype(self.dtype).name)


def observation_bounds():
    low = np.zeros(OBSERVATION_SIZE, np.int32)
    high = np.zeros(OBSERVATION_SIZE, np.int32)
    high[OBSERVATION["board"]] = 7
    high[OBSERVATION["marks"]] = 2
    low[OBSERVATION["tray_kinds"]], high[OBSERVATION["tray_kinds"]] = -1, 47
    high[OBSERVATION["tray_marks"]] = 2
    high[OBSERVATION["tray_grey"]] = 1
    high[OBSERVATION["score"]] = np.iinfo(np.int32).max
    high[OBSERVATION["stars"]] = 54
    high[OBSERVATION["mode"]] = 2
    return low, high


def make_spaces(actions):
    low, high = observation_bounds()
    if gymnasium is not None:
        return (gymnasium.spaces.Box(low, high, (OBSERVATION_SIZE,), np.int32),
                gymnasium.spaces.Discrete(actions))
    return Box(low, high, (OBSERVATION_SIZE,), np.int32), Discrete(actions)


def decode(obs):
    """The observation (or a batch of them, last axis) as named arrays; the board and marks as 8 x 8."""
    obs = np.asarray(obs)
    named = {name: obs[..., where] for name, where in OBSERVATION.items()}
    for name in ("board", "marks"):
        named[name] = named[name].reshape(obs.shape[:-1] + (8, 8))
    return named


def check_mode(mode):
    if mode not in MODES:
        raise ValueError("unknown mode %r (%s)" % (mode, ", ".join(MODES)))


class Env:
    """One game, with the Gymnasium calling convention; `truncated` is always False."""

    metadata = {"render_modes": ["ansi"]}

    def __init__(self, mode="classic", reward_fn=None):
        check_mode(mode)
        self.mode, self.reward_fn, self.core = mode, reward_fn, Core(mode)
        self.observation_space, self.action_space = make_spaces(self.core.actions)
        self.next_seed = int(np.random.SeedSequence().entropy % (1 << 32))

    def reset(self, seed=None, options=None):
        """A new game: from `seed`, else the seed after the last one. options: {"stars": n} starts a
        survival game with n stars (the real game carries them from one survival game to the next)."""
        if seed is not None:
            self.next_seed = int(seed) % (1 << 32)
        stars = int((options or {}).get("stars", 0))
        self.core.reset(self.next_seed, stars)
        info = {"seed": self.next_seed}
        self.next_seed = (self.next_seed + 1) % (1 << 32)
        return self.core.observation(), info

    def step(self, action):
        """Raises ValueError for an action that is not legal now (the game is left as it was)."""
        points, lines, stars, over = self.core.step(int(action))
        reward = points if self.reward_fn is None else self.reward_fn(points, lines, stars, over)
        info = {"points": points, "lines": lines, "stars_earned": stars, "score": self.core.score}
        return self.core.observation(), reward, over, False, info

    def action_masks(self):
        return self.core.mask()

    def agent_action(self, agent):
        """The move one of the built-in agents ("random", "greedy", "search") would make now."""
        return self.core.agent_action(agent)

    def render(self):
        return self.core.text()

    def close(self):
        pass


class VectorEnv:
    """n games stepped in one call, NumPy arrays in and out. A game that ends is reset at once: its row of
    the returned observations is the new game's, `terminated` is True, and info["final_score"] holds the
    score of the game that ended (0 elsewhere). Game k of slot i is dealt from seed + i + n k."""

    def __init__(self, n, mode="classic", reward_fn=None):
        check_mode(mode)
        self.num_envs, self.mode, self.reward_fn = n, mode, reward_fn
        self.core = VectorCore(n, mode)
        self.single_observation_space, self.single_action_space = make_spaces(self.core.actions)

    def reset(self, seed=None, options=None):
        """Every game anew, game i from seed + i (0 when no seed is given); options are not used."""
        self.core.reset(0 if seed is None else int(seed) % (1 << 32))
        return self.core.observations(), {}

    def step(self, actions):
        """actions: one per game. Raises ValueError, stepping no game, when any is not legal."""
        obs, points, lines, stars, terminated, final = self.core.step(np.asarray(actions))
        reward = points if self.reward_fn is None else self.reward_fn(points, lines, stars, terminated)
        truncated = np.zeros(self.num_envs, bool)
        return obs, reward, terminated, truncated, {"points": points, "lines": lines, "stars_earned": stars,
                                                    "final_score": final}

    def action_masks(self):
        return self.core.masks()

    def random_actions(self, seed=0):
        """A uniformly random legal action for every game."""
        return self.core.random_actions(seed)

    def close(self):
        pass
