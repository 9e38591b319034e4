// The real game, replayed from a fixed seed and board at 720 x 1280 offscreen. Every scenario ends with a
// "counts" line: the worst frame's draw calls, vertices, overdraw and main-thread heap allocations, and the
// textures uploaded and images decoded on the main thread, over every frame since the home screen showed.
//   --scenario clear6    a move clearing three rows and three columns at once
//   --scenario bombs     a bomb-mode move whose cleared line sets off a chain of eleven bombs
//   --scenario video     a video piece's blast on a half-full board
//   --scenario gameover  the game-over grey-out of a full board, then (apart) the result screen appearing
// also print CPU ms per frame (update + draw submission; median, p95, max over the frames from the move until
// its effects are over).
//   --scenario replay SCENARIO PAIRS  SCENARIO (one of the four above) PAIRS times, each time followed by a
//                        plain-GL replay of its worst frame's draw calls; each pair's ratio of the worst frame's
//                        CPU to the replay's
//   --scenario journey   start -> home -> a game with a six-line clear -> game over -> result; prints the
//                        process's peak resident memory
//   --scenario play      each mode for 20 s, played at a person's pace and paced at 60 frames a second as
//                        the host paces them; prints the frame rate and the intervals over 20 ms (run it on
//                        two cores); each mode starts with two seconds of steady play (no move in flight),
//                        counted on their own
//   --scenario stress    the same pacing over 20 s of back-to-back six-line clears and bomb chains
//   --scenario screens   the home, game and result screens
//   --scenario start     cold start: main() to the home screen's first frame, window and assets included
//   --scenario save      saving the game after a move (main thread)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/Allocations.h"
#include "bench/GameHarness.h"
#include "bench/PlayBot.h"
#include "bench/Spread.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/play/GameLayer.h"
#include "game/rules/GameBoard.h"
#include "game/shell/SceneManager.h"
#include "game/state/GameData.h"
#include "host/automation/GameState.h"

namespace {

using bench::GameHarness;
using Clock = std::chrono::steady_clock;

// Columns 0-2 above row 2 and rows 0-2 right of column 2: the 3 x 3 square in the corner completes all six.
const std::vector<std::string> kSixLines = {"XXX.....", "XXX.....", "XXX.....", "XXX.....",
                                            "XXX.....", "...XXXXX", "...XXXXX", "...XXXXX"};
// Row 0's seven bombs set off row 1's three, which catch the one in row 2.
const std::vector<std::string> kBombChain = {"........", "........", "........", "........",
                                             "........", ".B......", "B..B..B.", "BBBBBBB."};
const std::vector<std::string> kHalfFull = {"........", "........", "........", "........",
                                            "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"};
const std::vector<std::string> kFull(8, "XXXXXXXX");

struct Measured {
  std::vector<double> cpuMs, wallMs;
  int maxDrawCalls = 0, lastDrawCalls = 0;
  double lastGpuWaitMs = 0, lastSubmitCpuMs = 0;
  bench::FrameSample last;
  bench::FrameCounts counts;
  void add(const bench::FrameSample& s) {
    last = s;
    lastGpuWaitMs = s.gpuWaitMs;
    lastSubmitCpuMs = s.submitCpuMs;
    cpuMs.push_back(s.cpuMs);
    wallMs.push_back(s.wallMs);
    lastDrawCalls = s.drawCalls;
    maxDrawCalls = std::max(maxDrawCalls, s.drawCalls);
    counts.add(s);
  }
};

void printCounts(const std::string& scenario, const bench::FrameCounts& counts) {
  counts.print(("counts scenario=" + scenario).c_str());
}

// The first measured stretch's picture is a.png, the next ones a-2.png, a-3.png... (a scenario may measure
// several).
std::string shotName(const std::string& file) {
  static int taken = 0;
  if (++taken == 1) return file;
  const size_t dot = file.rfind('.');
  const size_t cut = dot == std::string::npos || file.find('/', dot) != std::string::npos ? file.size() : dot;
  return file.substr(0, cut) + "-" + std::to_string(taken) + file.substr(cut);
}

Measured measure(GameHarness& game, float seconds) {
  Measured m;
  const bool trace = std::getenv("GAME_BENCH_TRACE") != nullptr;  // every frame's figures on stderr
  const char* shot = std::getenv("GAME_BENCH_SHOT");                 // FILE:FRAME, that frame as a PNG
  const int shotFrame = shot && std::strchr(shot, ':') ? std::atoi(std::strchr(shot, ':') + 1) : -1;
  // GAME_BENCH_ALLOCATIONS_FRAME=N: the call stack of every allocation in the stretch's frame N, on stderr.
  const char* traced = std::getenv("GAME_BENCH_ALLOCATIONS_FRAME");
  const int tracedFrame = traced ? std::atoi(traced) : -1;
  for (float t = 0; t < seconds; t += GameHarness::kFrame) {
    bench::traceAllocations(int(m.cpuMs.size()) + 1 == tracedFrame);
    m.add(game.frame());
    bench::traceAllocations(false);
    if (int(m.cpuMs.size()) == shotFrame) game.screenshot(shotName(std::string(shot, std::strchr(shot, ':'))));
    if (trace)
      std::fprintf(stderr,
                   "frame %zu cpu_ms=%.3f submit_cpu_ms=%.3f wall_ms=%.3f draw_calls=%d gpu_wait_ms=%.3f "
                   "vertices=%zu overdraw=%.2f allocations=%zu uploads=%zu decodes=%zu\n",
                   m.cpuMs.size(), m.cpuMs.back(), m.lastSubmitCpuMs, m.wallMs.back(), m.lastDrawCalls,
                   m.lastGpuWaitMs, m.last.vertices, m.last.overdraw, m.last.allocations, m.last.uploads,
                   m.last.decodes);
  }
  return m;
}

void print(const char* scenario, const Measured& m) {
  bench::Spread s = bench::spreadOf(m.cpuMs), wall = bench::spreadOf(m.wallMs);
  std::printf("game scenario=%s frames=%zu cpu_median=%.3f cpu_p95=%.3f cpu_max=%.3f wall_median=%.3f "
              "wall_max=%.3f draw_calls_max=%d\n",
              scenario, m.cpuMs.size(), s.median, s.p95, s.max, wall.median, wall.max, m.maxDrawCalls);
}

// The move of each scenario on a fresh game screen; false when the game refused it.
bool sixLineClear(GameHarness& game) {
  game.setBoard(kSixLines);
  return game.drop(18, 2, 0);  // the 3 x 3 square fills rows 0-2, columns 0-2
}

bool bombChain(GameHarness& game) {
  game.setBoard(kBombChain);
  return game.drop(0, 0, 7);
}

int modeOf(const std::string& scenario) {
  if (scenario == "bombs") return GAMEMODE_BOMB;
  return scenario == "video" ? GAMEMODE_SURVIVAL : GAMEMODE_CLASSIC;
}

// Sets off the scenario's move on the game screen; false when the game refused it.
bool startMove(GameHarness& game, const std::string& scenario) {
  bool moved = false;
  const bool bombs = scenario == "bombs";
  if (scenario == "clear6") moved = sixLineClear(game);
  if (bombs) moved = bombChain(game);
  if (scenario == "video") {
    game.setBoard(kHalfFull);
    moved = game.drop(18, 3, 0, /*videoPiece=*/true);
  }
  if (scenario == "gameover") {
    game.setBoard(kFull);
    game.board()->startGameOver(0);
    moved = true;  // the grey-out starts a second in and is over 1.4 s later
  }
  if (!moved) std::fprintf(stderr, "game_bench: the %s move was refused\n", scenario.c_str());
  return moved;
}

constexpr float kMoveSeconds = 2.5f;  // from the move until its effects are over

int busiest(const std::string& scenario) {
  GameHarness game;
  if (!game.ok() || !game.enterGame(modeOf(scenario)) || !startMove(game, scenario)) return 1;
  Measured move = measure(game, kMoveSeconds);
  print(scenario.c_str(), move);
  printCounts(scenario + "-move", move.counts);
  // The result screen is built half a second after the grey-out: a change of screen, shown on its own.
  if (scenario == "gameover") {
    Measured result = measure(game, 2.5f);
    print("result", result);
    printCounts("result", result.counts);
  }
  printCounts(scenario, game.countsSinceLoaded());
  return 0;
}

// Pairs taken in turn, the scenario's frames then the replay of its worst one, so a busy minute of the shared
// machine slows both halves of a pair alike. The replay is drawn three times and its median taken.
int replayPairs(const std::string& scenario, int pairs) {
  GameHarness game;
  if (!game.ok()) return 1;
  std::vector<double> ratios;
  for (int pair = 0; pair < pairs; ++pair) {
    if (pair > 0) SceneManager::getInstance()->replaceScene("HomeLayer");
    if (!game.enterGame(modeOf(scenario)) || !startMove(game, scenario)) return 1;
    game.recordWorstFrame(true);
    measure(game, scenario == "gameover" ? kMoveSeconds + 2.5f : kMoveSeconds);
    game.recordWorstFrame(false);
    const double engineMs = game.worstRecordedCpuMs();
    std::vector<double> replays;
    for (int i = 0; i < 3; ++i) replays.push_back(game.replay(game.worstRecordedFrame()));
    const double replayMs = bench::spreadOf(replays).median;
    ratios.push_back(engineMs / replayMs);
    std::printf("pair scenario=%s engine_ms=%.3f engine_submit_ms=%.3f replay_ms=%.3f ratio=%.3f draws=%zu\n",
                scenario.c_str(), engineMs, game.worstRecordedSubmitCpuMs(), replayMs, ratios.back(),
                game.worstRecordedFrame().draws.size());
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("replay scenario=%s pairs=%d ratio_median=%.3f ratio_min=%.3f ratio_max=%.3f\n", scenario.c_str(),
              pairs, ratios[ratios.size() / 2], ratios.front(), ratios.back());
  return 0;
}

int screens() {
  GameHarness game;
  if (!game.ok() || !game.runUntilScreen("HomeLayer", 10)) return 1;
  Measured home = measure(game, 2);
  if (!game.enterGame(GAMEMODE_CLASSIC)) return 1;
  Measured play = measure(game, 2);
  game.setBoard(kFull);
  game.board()->startGameOver(0);
  game.run(5);
  Measured result = measure(game, 2);
  std::printf("screens home_draw_calls=%d game_draw_calls=%d result_draw_calls=%d home_cpu_median=%.3f "
              "game_cpu_median=%.3f result_cpu_median=%.3f\n",
              home.maxDrawCalls, play.maxDrawCalls, result.maxDrawCalls, bench::spreadOf(home.cpuMs).median,
              bench::spreadOf(play.cpuMs).median, bench::spreadOf(result.cpuMs).median);
  printCounts("home", home.counts);
  printCounts("game", play.counts);
  printCounts("result-screen", result.counts);
  printCounts("screens", game.countsSinceLoaded());
  return 0;
}

// From the start of the process's main() (window and GL included) to the first frame of the home screen.
int coldStart(Clock::time_point launched) {
  GameHarness game;
  if (!game.ok() || !game.runUntilScreen("HomeLayer", 10)) return 1;
  std::printf("start home_ms=%.1f\n", std::chrono::duration<double, std::milli>(Clock::now() - launched).count());
  return 0;
}

// Saving the game after a settled move, on the main thread, as the game does after every move.
int save() {
  GameHarness game;
  if (!game.ok() || !game.enterGame(GAMEMODE_BOMB)) return 1;
  game.setBoard(kHalfFull);
  if (!game.drop(0, 4, 0)) return 1;
  game.run(1);
  std::vector<double> ms;
  for (int i = 0; i < 50; ++i) {
    Clock::time_point start = Clock::now();
    game.gameLayer()->saveGame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    game.frame();
  }
  bench::Spread s = bench::spreadOf(ms);
  std::printf("save median_ms=%.3f max_ms=%.3f\n", s.median, s.max);
  return 0;
}

int journey() {
  bench::walkStacksForDriverAllocations(false);  // this scenario counts no allocation, only memory
  GameHarness game;
  if (!game.ok() || !game.enterGame(GAMEMODE_CLASSIC)) return 1;
  if (!sixLineClear(game)) return 1;
  game.run(2.5f);
  game.setBoard(kFull);
  game.board()->startGameOver(0);
  game.run(6);
  const bool result = game.gameLayer() && game.gameLayer()->getChildByName(GameLayer::kOverLayerName);
  std::printf("journey result_shown=%d peak_rss_mb=%.1f\n", result ? 1 : 0, bench::peakResidentMb());
  return result ? 0 : 1;
}

// Frames paced like the host's loop without vsync: each frame starts one period after the last, or at once
// when late. The interval is the time between frame starts.
class PacedFrames {
 public:
  explicit PacedFrames(GameHarness& game) : game_(game), next_(Clock::now()), last_(next_) {}
  bench::FrameSample frame() {
    std::this_thread::sleep_until(next_);
    const Clock::time_point now = Clock::now();
    if (started_) intervals_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
    started_ = true;
    last_ = now;
    bench::FrameSample sample = game_.frame();
    ++frames_;
    if (std::getenv("GAME_BENCH_TRACE"))
      std::fprintf(stderr, "frame %d cpu_ms=%.3f gpu_wait_ms=%.3f allocations=%zu screen=%s\n", frames_, sample.cpuMs,
                   sample.gpuWaitMs, sample.allocations, game_.runningScreen().c_str());
    next_ = std::max(next_ + kPeriod, Clock::now() - kPeriod);
    return sample;
  }
  int count() const { return frames_; }
  // Leaves out the wait between two stretches (a change of screen, not measured).
  void pause() { started_ = false; }
  void print(const char* scenario) const {
    double total = 0;
    int over20 = 0;
    for (double ms : intervals_) {
      total += ms;
      over20 += ms > 20 ? 1 : 0;
    }
    bench::Spread s = bench::spreadOf(intervals_);
    std::printf("%s frames=%d fps=%.2f interval_max=%.2f interval_p95=%.2f over_20ms=%d\n", scenario, count(),
                1000.0 * double(intervals_.size()) / total, s.max, s.p95, over20);
  }

 private:
  static constexpr auto kPeriod = std::chrono::microseconds(16667);
  GameHarness& game_;
  Clock::time_point next_, last_;
  bool started_ = false;
  int frames_ = 0;
  std::vector<double> intervals_;  // between frames of one stretch, never across a pause
};

// The worst case rather than play: a six-line clear or an eleven-bomb chain every 1.5 s for 20 s.
int stress() {
  GameHarness game;
  if (!game.ok() || !game.enterGame(GAMEMODE_BOMB)) return 1;
  PacedFrames paced(game);
  for (int frame = 0; frame < 1200; ++frame) {
    if (frame % 90 == 0) (frame / 90) % 2 == 0 ? sixLineClear(game) : bombChain(game);  // both end empty
    paced.frame();
  }
  paced.print("stress");
  return 0;
}

// Each mode in turn for 20 s, played as a person plays: a piece carried to the board for 0.4 s, dropped
// where it clears the most lines, then 0.6 s to think; lines clear, bombs go off and stars fly as they come.
int play() {
  constexpr int kFramesPerMode = 1200, kDragFrames = 24, kThinkFrames = 36, kSteadyFrames = 120;
  GameHarness game;
  if (!game.ok()) return 1;
  PacedFrames paced(game);
  bench::FrameCounts steady, all;
  // GAME_BENCH_ALLOCATIONS=1: the call stack of every allocation in a frame that starts steady, on stderr.
  const bool traceSteady = std::getenv("GAME_BENCH_ALLOCATIONS") != nullptr;
  auto frame = [&] { all.add(paced.frame()); };
  // Steady play: the game screen with no move in flight (no drag, nothing clearing, no effect running), two
  // seconds of each mode before the first move.
  auto steadyFrames = [&] {
    for (int i = 0; i < kSteadyFrames; ++i) {
      bench::traceAllocations(traceSteady);
      const bench::FrameSample sample = paced.frame();
      bench::traceAllocations(false);
      steady.add(sample);
      all.add(sample);
    }
  };
  for (int mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    if (mode != GAMEMODE_CLASSIC) SceneManager::getInstance()->replaceScene("HomeLayer");
    if (!game.enterGame(mode)) return 1;
    paced.pause();
    steadyFrames();
    const int end = paced.count() + kFramesPerMode;
    while (paced.count() < end && !host::automation::isGameOver()) {
      std::optional<bench::Move> move;
      if (!host::automation::isBusy()) move = bench::bestMove(*game.board(), *game.tray());
      if (!move) {
        frame();
        continue;
      }
      bench::dragAtPace(*game.board(), *game.tray(), *move, kDragFrames, frame);
      for (int i = 0; i < kThinkFrames; ++i) frame();
    }
  }
  paced.print("play");
  printCounts("play", all);
  printCounts("steady-play", steady);
  printCounts("play-session", game.countsSinceLoaded());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point launched = Clock::now();
  std::string scenario = argc == 3 && std::strcmp(argv[1], "--scenario") == 0 ? argv[2] : "";
  if (scenario == "clear6" || scenario == "bombs" || scenario == "video" || scenario == "gameover")
    return busiest(scenario);
  if (argc == 5 && std::strcmp(argv[1], "--scenario") == 0 && scenario.empty() &&
      std::strcmp(argv[2], "replay") == 0)
    return replayPairs(argv[3], std::max(1, std::atoi(argv[4])));
  if (scenario == "journey") return journey();
  if (scenario == "play") return play();
  if (scenario == "stress") return stress();
  if (scenario == "screens") return screens();
  if (scenario == "start") return coldStart(launched);
  if (scenario == "save") return save();
  std::fprintf(stderr,
               "usage: %s --scenario clear6|bombs|video|gameover|journey|play|stress|screens|start|save\n"
               "       %s --scenario replay clear6|bombs|video|gameover PAIRS\n",
               argv[0], argv[0]);
  return 2;
}
