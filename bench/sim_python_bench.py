#!/usr/bin/python3
"""Steps per second of the Python module: one Env (a legal random action from the simulator each step, as
a masked policy's sample would be), and VectorEnv(256) (one call steps all 256 games). Prints
`python env_steps_per_s=N vector256_steps_per_s=M`; run with PYTHONPATH at build/<preset>/python."""

import time

import blockgrid_sim as bs


def env_rate(seconds=2.0):
    env = bs.Env("classic")
    env.reset(seed=1)
    steps, start = 0, time.perf_counter()
    while time.perf_counter() - start < seconds:
        for _ in range(1000):
            _, _, terminated, _, _ = env.step(env.agent_action("random"))
            if terminated:
                env.reset()
        steps += 1000
    return steps / (time.perf_counter() - start)


def vector_rate(n=256, seconds=2.0):
    envs = bs.VectorEnv(n, "classic")
    envs.reset(seed=1)
    steps, start = 0, time.perf_counter()
    while time.perf_counter() - start < seconds:
        for i in range(100):
            envs.step(envs.random_actions(i))
        steps += 100 * n
    return steps / (time.perf_counter() - start)


if __name__ == "__main__":
    print("python env_steps_per_s=%.0f vector256_steps_per_s=%.0f" % (env_rate(), vector_rate()))
