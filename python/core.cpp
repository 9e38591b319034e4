// The simulator for Python: one game (Core), n games stepped in one call (VectorCore), and whole games
// played by the built-in agents (play_games). Observations, masks and rewards are written straight into
// NumPy arrays; blockgrid_sim/__init__.py adds the Gymnasium calling convention around them.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <bit>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/model/GameState.h"
#include "sim/Agents.h"
#include "sim/FitMasks.h"
#include "sim/Simulator.h"

namespace py = pybind11;

namespace {

// The flat observation: see blockgrid_sim/__init__.py (OBSERVATION) for the layout.
constexpr int kBoard = 0, kMarks = 64, kKinds = 128, kTrayMarks = 131, kGrey = 134, kScore = 137, kStars = 138,
              kMode = 139, kObservationSize = 140;

// A value_error thrown here reaches Python as ValueError. The constructors call this in their
// initialiser lists, so no game object exists with an unknown mode.
model::Mode modeOf(const std::string& name) {
  const auto mode = model::modeFromName(name);
  if (!mode) throw py::value_error("unknown mode '" + name + "' (classic, survival or bomb)");
  return *mode;
}

// Survival gets the full range of action ids, the other modes only the first kActionsPerTurn. The
// result bounds the ids that step() accepts and sets the width of each mask row, so the two must
// come from this one place.
int actionsOf(model::Mode mode) { return mode == model::Mode::Survival ? sim::kActions : sim::kActionsPerTurn; }

// Fills all kObservationSize entries from `out` on, which matters because a new NumPy array starts
// with undefined contents. The caller provides the room; nothing is checked here. No Python object
// is touched, so VectorCore::step can call this with the GIL released.
void writeObservation(const sim::Simulator& simulator, int32_t* out) {
  const model::GameState& s = simulator.state();
  for (int square = 0; square < model::kSquares; ++square) {
    const int colour = s.board.colours[static_cast<std::size_t>(square)];
    // A negative colour is written as 0, so the board part holds no negative number.
    out[kBoard + square] = colour < 0 ? 0 : colour;
    // Squares run row by row, eight to a row: square 19 is row 2, column 3, and its mark goes to
    // entry 64 + 19 = 83.
    out[kMarks + square] = static_cast<int32_t>(s.board.markAt(square / 8, square % 8));
  }
  for (int slot = 0; slot < sim::kSlots; ++slot) {
    const model::Piece& piece = s.tray[static_cast<std::size_t>(slot)];
    out[kKinds + slot] = piece.kind;
    out[kTrayMarks + slot] = static_cast<int32_t>(piece.mark);
    // 1 when a piece is there but fits nowhere as it lies; turns are not tried. An empty slot
    // gives 0, and the && keeps its kind from being looked up in playableHeads.
    out[kGrey + slot] = piece.present() && !sim::playableHeads(piece.kind, s.board.occupied);
  }
  out[kScore] = s.score;
  out[kStars] = s.stars;
  out[kMode] = static_cast<int32_t>(s.mode);
}

// Writes one bool for each action id below `actions`, the same ids that step() takes, so a true
// entry can be passed to step() as it is.
void writeMask(const sim::Simulator& simulator, int actions, bool* out) {
  const sim::LegalMoves& legal = simulator.legalMoves();
  for (int action = 0; action < actions; ++action) {
    const sim::Move move = sim::Move::fromAction(action);
    // Each turn and slot has a 64-bit mask with one bit per head square; the shift brings the bit
    // of this move's square down to bit 0.
    out[action] = (legal.heads[static_cast<std::size_t>(move.turns)][static_cast<std::size_t>(move.slot)] >> move.square) & 1u;
  }
}

// Only words the error: the caller has already found that the action is refused. The order of the
// tests matters. The range is checked before the id is decoded, because the decoded slot is then
// used as an index into the tray.
std::string refusal(const sim::Simulator& simulator, long action, int actions) {
  if (simulator.gameOver()) return "the game is over: call reset() first";
  if (action < 0 || action >= actions) {
    return "action " + std::to_string(action) + " is out of range (0 to " + std::to_string(actions - 1) + ")";
  }
  const sim::Move move = sim::Move::fromAction(static_cast<int>(action));
  std::string where = "action " + std::to_string(action) + " (slot " + std::to_string(move.slot) + ", row " +
                      std::to_string(move.square / 8) + ", col " + std::to_string(move.square % 8) +
                      (move.turns ? ", " + std::to_string(move.turns) + " quarter turns" : std::string()) + ")";
  // An empty slot gets its own message; for a piece that is there, the remaining reason is that it
  // cannot go on that square with that turn.
  if (!simulator.state().tray[static_cast<std::size_t>(move.slot)].present()) return where + ": the slot is empty";
  return where + " is not legal now (see action_masks())";
}

// One game whose mode is fixed at construction. The action range follows from the mode, which is
// why load() insists on the same one.
class Core {
 public:
  // mode_ is declared before actions_ and so is initialised first; swapping the two members would
  // make actionsOf read an unset mode. The reset with seed 0 makes the object playable before
  // Python calls reset().
  explicit Core(const std::string& mode) : mode_(modeOf(mode)), actions_(actionsOf(mode_)) { simulator_.reset(mode_, 0); }

  void reset(uint32_t seed, int stars) { simulator_.reset(mode_, seed, stars); }

  // (points, lines, stars earned, game over); a refused action raises and changes nothing.
  py::tuple step(long action) {
    // The range is tested on the long, before the cast: where long has 64 bits, 4294967296 would
    // otherwise become action 0 and be played.
    if (simulator_.gameOver() || action < 0 || action >= actions_ ||
        !simulator_.legalMoves().allows(sim::Move::fromAction(static_cast<int>(action)))) {
      throw py::value_error(refusal(simulator_, action, actions_));
    }
    const sim::StepResult result = simulator_.step(sim::Move::fromAction(static_cast<int>(action)));
    return py::make_tuple(result.points, result.lines, result.starsEarned, result.gameOver);
  }

  // Each call makes a new array, so observations that Python kept from earlier steps do not change
  // under it.
  py::array_t<int32_t> observation() const {
    py::array_t<int32_t> out(kObservationSize);
    writeObservation(simulator_, out.mutable_data());
    return out;
  }

  py::array_t<bool> mask() const {
    py::array_t<bool> out(actions_);
    writeMask(simulator_, actions_, out.mutable_data());
    return out;
  }

  // Only proposes an action; the game does not move until step() is called with it. The random
  // agent draws from rng_, so asking twice in the same position can give two answers.
  int agentAction(const std::string& name) {
    const sim::Agent* agent = sim::agentFromName(name);
    if (!agent) throw py::value_error("unknown agent '" + name + "' (random, greedy or search)");
    if (simulator_.gameOver()) throw py::value_error("the game is over: call reset() first");
    return sim::agentMove(*agent, simulator_, rng_).action();
  }

  // A position in the model's text form (model::toText), such as a bot builds from the real game's state.
  void load(const std::string& text) {
    std::string error;
    const auto state = model::fromText(text, &error);
    if (!state) throw py::value_error("not a game position: " + error);
    // Another mode would leave actions_, and with it the mask width and the range check, wrong for
    // the loaded game. Both errors are thrown before simulator_ is touched, so the current game
    // survives a bad text.
    if (state->mode != mode_) throw py::value_error("the position is of another mode");
    simulator_.load(*state);
  }

  int actions() const { return actions_; }
  int score() const { return simulator_.state().score; }
  int stars() const { return simulator_.state().stars; }
  int moves() const { return simulator_.moves(); }
  bool over() const { return simulator_.gameOver(); }
  std::string text() const { return model::toText(simulator_.state()); }
  // The copy includes rng_, so the original and the clone draw the same random agent moves as long
  // as they are played alike.
  Core clone() const { return *this; }

 private:
  model::Mode mode_;
  int actions_;
  sim::Simulator simulator_;
  // Starts from a fixed seed and is not reseeded by reset() or load(): the random agent's draws
  // depend on how many were made before, not on the game's seed.
  std::mt19937 rng_{1};
};

// n games side by side; a game that ends is reset at once from its next seed (game k of slot i: seed
// base + i + n k), and its final score is reported beside the new game's observation.
class VectorCore {
 public:
  VectorCore(int n, const std::string& mode) : mode_(modeOf(mode)), actions_(actionsOf(mode_)) {
    // Must come before the resize, where a negative n would turn into a huge unsigned size.
    if (n < 1) throw py::value_error("VectorEnv needs at least one game");
    simulators_.resize(static_cast<std::size_t>(n));
    nextSeed_.resize(static_cast<std::size_t>(n));
    reset(0);
  }

  // With 4 games and seed 100 the slots start from 100 to 103 and nextSeed_ holds 104 to 107. Slot
  // 1 then plays 101, 105, 109 and so on, so slots do not share a seed until the 32-bit numbers
  // wrap round.
  void reset(uint32_t seed) {
    const auto n = static_cast<uint32_t>(simulators_.size());
    for (uint32_t i = 0; i < n; ++i) {
      simulators_[i].reset(mode_, seed + i);
      nextSeed_[i] = seed + i + n;
    }
  }

  // (observations, points, lines, stars earned, terminated, final scores); nothing is stepped when any
  // action is refused.
  py::tuple step(py::array_t<long, py::array::c_style | py::array::forcecast> actions) {
    const long n = static_cast<long>(simulators_.size());
    if (actions.ndim() != 1 || actions.shape(0) != n) {
      throw py::value_error("step() needs one action per game: an array of shape (" + std::to_string(n) + ",)");
    }
    // The array flags in the signature make pybind11 convert other layouts and number types to a
    // contiguous array of long, so plain indexing is right here.
    const long* action = actions.data();
    // All actions are checked before the first game moves; checking inside the stepping loop would
    // leave the earlier games stepped when a later action is refused.
    for (long i = 0; i < n; ++i) {
      const sim::Simulator& simulator = simulators_[static_cast<std::size_t>(i)];
      if (action[i] < 0 || action[i] >= actions_ ||
          !simulator.legalMoves().allows(sim::Move::fromAction(static_cast<int>(action[i])))) {
        throw py::value_error("game " + std::to_string(i) + ": " + refusal(simulator, action[i], actions_));
      }
    }
    // The arrays are allocated and their data pointers taken while the GIL is still held, since
    // creating Python objects needs it.
    py::array_t<int32_t> observations({n, static_cast<long>(kObservationSize)});
    py::array_t<int32_t> points(n), lines(n), stars(n), finals(n);
    py::array_t<bool> terminated(n);
    int32_t* obs = observations.mutable_data();
    int32_t *p = points.mutable_data(), *l = lines.mutable_data(), *st = stars.mutable_data(), *f = finals.mutable_data();
    bool* t = terminated.mutable_data();
    {
      // Other Python threads can run during this block, so it may use only the simulators and the
      // raw pointers. The GIL is back at the closing brace, before the result tuple is built.
      py::gil_scoped_release unlocked;
      for (long i = 0; i < n; ++i) {
        sim::Simulator& simulator = simulators_[static_cast<std::size_t>(i)];
        const sim::StepResult result = simulator.step(sim::Move::fromAction(static_cast<int>(action[i])));
        p[i] = result.points;
        l[i] = result.lines;
        st[i] = result.starsEarned;
        t[i] = result.gameOver;
        // Read before the reset below replaces the finished game's state. For a game still running
        // it is 0, so `terminated` must be consulted to tell that from a final score of 0.
        f[i] = result.gameOver ? simulator.state().score : 0;
        if (result.gameOver) {
          simulator.reset(mode_, nextSeed_[static_cast<std::size_t>(i)]);
          nextSeed_[static_cast<std::size_t>(i)] += static_cast<uint32_t>(n);
        }
        // Comes after the possible reset, so a finished game's row already shows its successor's
        // first position. Row i starts at i * 140: game 2 at entry 280.
        writeObservation(simulator, obs + i * kObservationSize);
      }
    }
    return py::make_tuple(observations, points, lines, stars, terminated, finals);
  }

  // Gives the positions without stepping, which is how a caller gets the first observations, since
  // reset() returns nothing.
  py::array_t<int32_t> observations() const {
    const long n = static_cast<long>(simulators_.size());
    py::array_t<int32_t> out({n, static_cast<long>(kObservationSize)});
    for (long i = 0; i < n; ++i) writeObservation(simulators_[static_cast<std::size_t>(i)], out.mutable_data() + i * kObservationSize);
    return out;
  }

  py::array_t<bool> masks() const {
    const long n = static_cast<long>(simulators_.size());
    py::array_t<bool> out({n, static_cast<long>(actions_)});
    for (long i = 0; i < n; ++i) writeMask(simulators_[static_cast<std::size_t>(i)], actions_, out.mutable_data() + i * actions_);
    return out;
  }

  // One uniformly random legal action per game, drawn in C++ (for random agents and benchmarks).
  py::array_t<long> randomActions(uint32_t seed) {
    const long n = static_cast<long>(simulators_.size());
    py::array_t<long> out(n);
    // The generator is made anew on each call and shared by the games in order. The same seed on
    // the same positions repeats the same actions, so a caller wanting fresh draws must change the
    // seed.
    std::mt19937 rng(seed);
    for (long i = 0; i < n; ++i) out.mutable_data()[i] = sim::randomMove(simulators_[static_cast<std::size_t>(i)].legalMoves(), rng).action();
    return out;
  }

  int size() const { return static_cast<int>(simulators_.size()); }
  int actions() const { return actions_; }

 private:
  model::Mode mode_;
  int actions_;
  std::vector<sim::Simulator> simulators_;
  // Runs parallel to simulators_: the seed that slot's next game will start from.
  std::vector<uint32_t> nextSeed_;
};

// Whole games of one agent, game i from seed + i; returns (scores, moves). Survival's first game starts
// with `stars`, and with `carryStars` each later one with the stars the game before ended with, as the real
// game carries them.
py::tuple playGames(const std::string& agentName, const std::string& mode, uint32_t seed, int games, int stars,
                    bool carryStars) {
  const sim::Agent* agent = sim::agentFromName(agentName);
  if (!agent) throw py::value_error("unknown agent '" + agentName + "' (random, greedy or search)");
  // Checked before the arrays below are sized with it; zero is allowed and gives two empty arrays.
  if (games < 0) throw py::value_error("games must not be negative");
  const model::Mode m = modeOf(mode);
  py::array_t<int32_t> scores(games), moves(games);
  int32_t *s = scores.mutable_data(), *mv = moves.mutable_data();
  {
    py::gil_scoped_release unlocked;
    sim::Simulator simulator;
    for (int i = 0; i < games; ++i) {
      simulator.reset(m, seed + static_cast<uint32_t>(i), stars);
      // The generator restarts with each game, so without carried stars a game depends on its own
      // seed alone: the third game from seed 10 equals the first from seed 12.
      std::mt19937 rng(seed + static_cast<uint32_t>(i));
      while (!simulator.gameOver()) simulator.step(sim::agentMove(*agent, simulator, rng));
      s[i] = simulator.state().score;
      mv[i] = simulator.moves();
      // Without carryStars the argument stays as given and each game starts with the same number.
      stars = carryStars ? simulator.state().stars : stars;
    }
  }
  return py::make_tuple(scores, moves);
}

}  // namespace

// The name must match that of the built extension module, or Python's import fails. The two
// constants are exported so that Python code can read the sizes instead of repeating them.
PYBIND11_MODULE(_core, m) {
  m.doc() = "The Blockgrid rules simulator (see blockgrid_sim for the Python interface).";
  m.attr("OBSERVATION_SIZE") = kObservationSize;
  m.attr("ACTIONS_PER_TURN") = sim::kActionsPerTurn;
  py::class_<Core>(m, "Core")
      .def(py::init<const std::string&>())
      .def("reset", &Core::reset)
      .def("step", &Core::step)
      .def("observation", &Core::observation)
      .def("mask", &Core::mask)
      .def("agent_action", &Core::agentAction)
      .def("clone", &Core::clone)
      .def("load", &Core::load)
      .def_property_readonly("actions", &Core::actions)
      .def_property_readonly("score", &Core::score)
      .def_property_readonly("stars", &Core::stars)
      .def_property_readonly("moves", &Core::moves)
      .def_property_readonly("over", &Core::over)
      .def("text", &Core::text);
  py::class_<VectorCore>(m, "VectorCore")
      .def(py::init<int, const std::string&>())
      .def("reset", &VectorCore::reset)
      .def("step", &VectorCore::step)
      .def("observations", &VectorCore::observations)
      .def("masks", &VectorCore::masks)
      .def("random_actions", &VectorCore::randomActions)
      .def_property_readonly("size", &VectorCore::size)
      .def_property_readonly("actions", &VectorCore::actions);
  // The first four arguments are required; the names given here are the keywords Python callers
  // use.
  m.def("play_games", &playGames, py::arg("agent"), py::arg("mode"), py::arg("seed"), py::arg("games"),
        py::arg("stars") = 0, py::arg("carry_stars") = false);
}
