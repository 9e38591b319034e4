#!/usr/bin/env python3
"""Plays whole games of Blockgrid against the real binary, through the automation interface.

    tools/automation/bot.py --games 20 --mode survival --seed 5 --continue

Each game starts from the home screen and ends back there: tutorials are played when they run, every
move is a greedy pick (most lines cleared, then the lowest board), and at game over the video offer is
watched (--continue) or declined, the rating prompt and the full-screen ad are closed, and the result
screen goes home. In survival the rotation power turns a piece that no longer fits, and with --continue
the video button of a stuck 3 x 3 piece is used. Prints each game's score, then games per second and the
score distribution. The functions that pick a move take a `state` reply and are used by the tests too.
"""

import argparse
import statistics
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from blockgrid import CommandError, Game, button_ids  # noqa: E402

SIDE = 8
MOST_TRIES = 8  # refused drops in a row before the bot gives up (a tutorial square, a stale state)
LONGEST_WAIT = 10  # seconds of game time with nothing to play before the bot gives up
STAR_FLIGHT = 2.5  # seconds of game time by which a move's stars have all reached the gauge

# The button that closes each dialog or overlay the bot only wants out of the way.
DISMISS = {"rate": "rate.close", "feedback": "feedback.close", "thanks": "thanks.close", "exit": "exit.no",
           "fullScreenAd": "fullScreenAd.close", "leaderboards": "leaderboards.close",
           "messageBox": "messageBox.ok"}


# --- choosing a move -------------------------------------------------------------------------------

def landing(piece, row, col):
    """The board squares of the piece with its head square on (row, col), or None off the board."""
    squares = [(row + d_row, col + d_col) for d_row, d_col in piece["squares"]]
    if all(0 <= r < SIDE and 0 <= c < SIDE for r, c in squares):
        return squares
    return None


class Counts:
    """How many squares each row and column of a board holds, for scoring many drops on it quickly."""

    def __init__(self, board):
        self.board = board
        self.rows = [sum(colour != -1 for colour in line) for line in board]
        self.cols = [sum(line[col] != -1 for line in board) for col in range(SIDE)]

    def after_drop(self, squares):
        """(lines completed, the top row left filled or -1) once the piece is down and its lines are gone.
        Only the lines through the piece can complete: any other full line would have gone already."""
        rows, cols = self.rows[:], self.cols[:]
        for r, c in squares:
            rows[r] += 1
            cols[c] += 1
        full_rows = {r for r, _ in squares if rows[r] == SIDE}
        full_cols = {c for _, c in squares if cols[c] == SIDE}
        new = set(squares)
        for r in reversed(range(SIDE)):
            if r in full_rows or not rows[r]:
                continue
            # A row keeps a square unless every one it has lies in a cleared column.
            if rows[r] > len(full_cols) or any((self.board[r][c] != -1 or (r, c) in new) and c not in full_cols
                                               for c in range(SIDE)):
                return len(full_rows) + len(full_cols), r
        return len(full_rows) + len(full_cols), -1


def rank(counts, piece, squares):
    """Sort key of a drop, best first: most lines, then the lowest top of the board, then the lowest piece.
    A video piece goes where it destroys the most."""
    if piece["video"]:
        return (-sum(counts.board[r][c] != -1 for r, c in squares), 0, 0)
    lines, top = counts.after_drop(squares)
    return (-lines, top, sum(r for r, _ in squares))


def movable_slots(state):
    """The slots holding a piece the player may touch: a tutorial step lets only its middle piece move."""
    tutorial = state["tutorial"]
    slots = [1] if tutorial and tutorial["mode"] != "video" else [0, 1, 2]
    return [slot for slot in slots if state["tray"][slot]]


def playable_slots(state):
    return [slot for slot in movable_slots(state) if not state["tray"][slot]["grey"]]


def ranked_moves(state):
    """Every legal (slot, row, col) of the state, best first. Which drops are legal is the game's own answer
    (the state's "moves": its fit rule with the tutorials' limits); the bot only ranks them."""
    counts, moves = Counts(state["board"]), []
    for slot, row, col in state["moves"]:
        piece = state["tray"][slot]
        moves.append((rank(counts, piece, landing(piece, row, col)), slot, row, col))
    moves.sort()
    return [(slot, row, col) for _, slot, row, col in moves]


# --- driving the game ------------------------------------------------------------------------------

class Bot:
    """Plays games one after another in one game process, from the home screen back to it."""

    def __init__(self, game, mode, watch_videos, video_pieces=None, agent=None):
        self.game, self.mode, self.watch_videos, self.agent = game, mode, watch_videos, agent
        self.video_pieces = watch_videos if video_pieces is None else video_pieces
        self.moves = self.videos = self.waits = 0
        self.turned = set()  # boards and trays whose greyed pieces were turned all the way round already
        self.starting_stars = None

    def play_game(self):
        """One game from the home screen to the result screen and home again; returns its score."""
        self.open_mode()
        if self.agent and self.mode == "survival":
            self.starting_stars = self.game.state()["stars"]  # carried over from the game before
        score = self.run_until(lambda state: "over.home" in button_ids(state))["score"]
        self.game.tap("over.home")
        self.game.wait("scene:home")
        return score

    def open_mode(self):
        self.game.wait("scene:home")
        self.game.tap("home." + self.mode)
        self.game.wait("scene:game")

    def run_until(self, done):
        """Plays and answers dialogs until done(state) holds; returns that state."""
        still, last_time = 0, None
        while True:
            state = self.game.state()
            if done(state):
                return state
            still = still + 1 if state["time"] == last_time else 0
            if still > MOST_TRIES:
                raise CommandError("the bot is stuck: %s" % state)
            last_time = state["time"]
            if not self.answer_dialog(state):
                self.play(state)

    def answer_dialog(self, state):
        """Deals with whatever is open above the game; False when nothing is."""
        game, ids = self.game, button_ids(state)
        if "rewardedVideo" in state["overlays"]:
            game.video("finish" if self.watch_videos else "close")
            self.videos += self.watch_videos
            return True
        for name in reversed(state["overlays"] + state["dialogs"]):
            if DISMISS.get(name) in ids:
                self.press(DISMISS[name])
                return True
        if "video.watch" in ids:
            self.press("video.watch" if self.watch_videos else "video.close")
            return True
        if "menu" in state["dialogs"]:
            game.key("p")
            return True
        if state["busy"]:
            game.until("idle", 10)
            return True
        if state["dialogs"] or state["gameOver"]:
            game.advance(0.1)  # a dialog on its way in or out, a video's reward being paid
            return True
        return False

    def press(self, button_id):
        """Taps a button and lets the frames run that its answer takes (a closing overlay, a new dialog)."""
        self.game.tap(button_id)
        self.game.advance(0.1)

    def play(self, state):
        game = self.game
        if self.agent and not state["tutorial"]:
            return self.play_agent_move(state)
        if self.video_pieces and "tray.video" in button_ids(state):
            self.press("tray.video")  # a stuck 3 x 3 piece becomes a video piece
            return
        if self.mode == "survival" and self.turn_stuck_piece(state):
            return
        moves = ranked_moves(state)
        for slot, row, col in moves[:MOST_TRIES]:
            if game.place(slot, row, col)["placed"]:
                self.moves += 1
                self.waits = 0
                return
        if moves:
            raise CommandError("the board took none of the best %d drops: %s" % (MOST_TRIES, state))
        self.waits += 1
        if self.waits > LONGEST_WAIT * 10:
            raise CommandError("nothing fits and no game over came: %s" % state)
        game.advance(0.1)  # nothing fits: the game over is on its way

    def play_agent_move(self, state):
        """The agent's move (tools/agents); in survival the stars it clears are let land before the next
        move, as the simulator has them."""
        move = self.agent.move(state)
        if move is None:
            self.game.advance(0.1)  # nothing fits: the game over is on its way
            return
        slot, row, col, turns = move
        for _ in range(turns):
            self.game.rotate(slot)
            self.game.until("idle", 5)
        if not self.game.place(slot, row, col)["placed"]:
            raise CommandError("the board refused the agent's move %s: %s" % (move, state))
        self.moves += 1
        self.game.until("idle", 10)
        if self.mode == "survival" and self.game.state()["stars"] != state["stars"]:
            self.game.advance(STAR_FLIGHT)

    def turn_stuck_piece(self, state):
        """With the rotation power at hand, turns greyed pieces until one fits (each at most once round)."""
        rotation = state["rotation"]
        seen = repr((state["board"], [piece and piece["kind"] for piece in state["tray"]]))
        stuck = [slot for slot in movable_slots(state) if state["tray"][slot]["grey"]]
        if not stuck or not (rotation["available"] or rotation["active"]) or seen in self.turned:
            return False
        self.turned.add(seen)
        for slot in stuck:
            for _ in range(4):
                try:
                    self.game.rotate(slot)
                except CommandError:
                    return True  # refused now (a video piece is waiting to be dropped)
                if not self.game.state()["tray"][slot]["grey"]:
                    return True
        return True


def summary(scores, seconds):
    return ("%d games in %.1f s: %.2f games/s; scores min %d, median %g, mean %.1f, max %d"
            % (len(scores), seconds, len(scores) / seconds, min(scores), statistics.median(scores),
               statistics.mean(scores), max(scores)))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--games", type=int, default=10, help="games to play (default 10)")
    parser.add_argument("--mode", choices=("classic", "survival", "bomb"), default="classic")
    parser.add_argument("--seed", type=int, default=1, help="the game's random seed (default 1)")
    parser.add_argument("--continue", dest="watch", action="store_true",
                        help="watch the rewarded videos (continue after game over, video pieces)")
    parser.add_argument("--binary", help="the game (default: $BLOCKGRID_BINARY, else build/dev/host/blockgrid)")
    parser.add_argument("--data-dir", help="the game's data folder (default: a fresh temporary one)")
    parser.add_argument("--draw", action="store_true", help="draw every frame (--automation-draw)")
    parser.add_argument("--log", help="write the game's log here")
    parser.add_argument("--agent", choices=("random", "greedy", "search"),
                        help="play the moves of a tools/agents agent (through the simulator module); the tutorial is "
                             "played first, then game i is dealt from seed --seed + i, as tools/agents/evaluate.py "
                             "deals it")
    args = parser.parse_args(argv)
    if args.games < 1:
        parser.error("--games must be at least 1")

    with tempfile.TemporaryDirectory(prefix="blockgrid-bot-") as scratch:
        started = time.monotonic()
        with Game(binary=args.binary, seed=args.seed, data_dir=args.data_dir or scratch, draw=args.draw,
                  log=args.log) as game:
            agent = None
            if args.agent:
                sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "agents"))
                from agents import StateAgent
                agent = StateAgent(args.agent, args.mode)
                Bot(game, args.mode, False).play_game()  # the mode's tutorial (and a greedy game), not counted
            bot, scores = Bot(game, args.mode, args.watch, agent=agent), []
            for number in range(1, args.games + 1):
                if agent:
                    game.send({"cmd": "seed", "value": args.seed + number - 1})
                scores.append(bot.play_game())
                carried = " (began with %d stars)" % bot.starting_stars if bot.starting_stars is not None else ""
                print("game %d: %d points%s" % (number, scores[-1], carried), flush=True)
            code = game.close()
        seconds = time.monotonic() - started
    print("%s (%d moves, %d videos watched)" % (summary(scores, seconds), bot.moves, bot.videos))
    return code


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (CommandError, OSError) as error:  # a refused command, a game that would not start
        print("bot: %s" % error, file=sys.stderr)
        sys.exit(1)
