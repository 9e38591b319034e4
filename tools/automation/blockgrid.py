"""A small client for the game's automation interface (docs/automation.md).

    with Game(seed=7, data_dir=folder) as game:
        game.wait("scene:home")
        game.tap("home.classic")
        game.wait("idle")
        print(game.state()["tray"])

Python 3 standard library only. Each call sends one command and returns its reply; a reply with
"ok": false raises CommandError unless check=False, and `wait` also raises when its condition is not
reached in time.
"""

import json
import os
import subprocess
from pathlib import Path


class CommandError(RuntimeError):
    """The game answered {"ok": false, "error": ...}, or a wait ran out."""


def default_binary():
    """$BLOCKGRID_BINARY, else the dev build beside this tree."""
    env = os.environ.get("BLOCKGRID_BINARY")
    if env:
        return env
    return str(Path(__file__).resolve().parents[2] / "build" / "dev" / "host" / "blockgrid")


def button_ids(state):
    """The ids of the buttons a state reply lists."""
    return [button["id"] for button in state["buttons"]]


class Game:
    """One game process under --automation. Standard error goes to `log` (a path) or is discarded; `env` adds
    to the environment the game starts with."""

    def __init__(self, binary=None, seed=None, data_dir=None, lang=None, no_ads=False, draw=False,
                 extra=(), log=None, env=None):
        args = [binary or default_binary(), "--automation-draw" if draw else "--automation"]
        if seed is not None:
            args += ["--seed", str(seed)]
        if data_dir is not None:
            args += ["--data-dir", str(data_dir)]
        if lang:
            args += ["--lang", lang]
        if no_ads:
            args.append("--no-ads")
        args += list(extra)
        env = dict(os.environ, **(env or {}))
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        self._log = open(log, "wb") if log else subprocess.DEVNULL
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self._log, env=env, text=True, bufsize=1)
        self.sent, self.replies = [], []  # every command line and every raw reply line, in order

    def send(self, command, check=True):
        """Sends one command (a dict) and returns the reply (a dict)."""
        return self.send_line(json.dumps(command), check)

    def send_line(self, line, check=True):
        """Sends one raw line (which need not be valid JSON) and returns the reply."""
        self.sent.append(line)
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        reply_line = self.process.stdout.readline()
        if not reply_line:
            raise CommandError("the game ended without a reply (exit code %s)" % self.process.wait())
        self.replies.append(reply_line.rstrip("\n"))
        reply = json.loads(reply_line)
        if check and not reply.get("ok"):
            raise CommandError(reply.get("error", reply_line))
        return reply

    # --- the commands ---------------------------------------------------------------------------
    def state(self):
        return self.send({"cmd": "state"})

    def advance(self, seconds):
        return self.send({"cmd": "advance", "seconds": seconds})

    def until(self, what, limit=60):
        return self.send({"cmd": "until", "what": what, "limit": limit})

    def wait(self, what, limit=60):
        """`until`, raising CommandError when the condition has not come true within `limit` seconds."""
        reply = self.until(what, limit)
        if not reply["reached"]:
            raise CommandError("'%s' not reached within %s s of game time" % (what, limit))
        return reply

    def tap(self, button_id):
        return self.send({"cmd": "tap", "id": button_id})

    def tap_at(self, x, y):
        return self.send({"cmd": "tap", "x": x, "y": y})

    def touch(self, phase, x, y):
        return self.send({"cmd": "touch", "phase": phase, "x": x, "y": y})

    def place(self, slot, row, col):
        """Drags a tray piece so that its head square lands on (row, col); the reply's "placed" tells
        whether the board took it. Waits until the game is idle again (a refused piece flies home)."""
        reply = self.send({"cmd": "place", "slot": slot, "row": row, "col": col})
        self.wait("idle")
        return reply

    def rotate(self, slot):
        reply = self.send({"cmd": "rotate", "slot": slot})
        self.wait("idle")
        return reply

    def key(self, name):
        return self.send({"cmd": "key", "name": name})

    def video(self, action):
        return self.send({"cmd": "video", "action": action})

    def undo(self, check=True):
        """Undoes the last move of a practice game (an error reply elsewhere)."""
        return self.send({"cmd": "undo"}, check)

    def hint(self, slot):
        """Shows where the slot's piece fits in a practice game; the reply's "squares" ([] when nowhere)."""
        return self.send({"cmd": "hint", "slot": slot})

    def screenshot(self, path):
        return self.send({"cmd": "screenshot", "file": str(path)})

    def quit(self):
        reply = self.send({"cmd": "quit"})
        self.process.stdin.close()
        return reply

    def close(self, timeout=60):
        """Ends input (the game runs its close sequence) and waits; returns the exit code. Safe to repeat."""
        if not self.process.stdin.closed:
            try:
                self.process.stdin.close()
            except BrokenPipeError:
                pass  # the game has gone already
        try:
            code = self.process.wait(timeout=timeout)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.process.stdout.close()
            if self._log is not subprocess.DEVNULL:
                self._log.close()
        return code

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
