// The real game in-process for benchmarks: the desktop host's window, GL renderer, media and toolkit around
// the game, stepped one frame at a time with each frame's CPU time and draw calls measured, plus helpers
// that set up the board for a scripted move. Offscreen under SDL's offscreen driver; one per process.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Cell;
class GameBoard;
class GameLayer;
class TouchBoard;

namespace eng {
class DesktopMedia;
class GLRenderer;
class SdlWindow;
class TextureLoader;
}  // namespace eng

namespace host {
class App;
namespace toolkit {
class DesktopToolkit;
}
}  // namespace host

namespace bench {

// Director::step, i.e. update plus draw submission, before the swap: the main thread's CPU time (what the
// budget counts; a busy machine does not inflate it) and the wall-clock time.
struct FrameSample {
  double cpuMs = 0, wallMs = 0;
  double gpuWaitMs = 0;  // the swap and the wait for the GPU to finish the frame
  double submitCpuMs = 0;  // the part of cpuMs spent handing batches to GL (the software GPU's vertex work)
  int drawCalls = 0;
};

class GameHarness {
 public:
  static constexpr int kWidth = 720, kHeight = 1280;
  static constexpr float kFrame = 1 / 60.f;

  // A fresh data folder (removed again by the destructor), every tutorial off, no ads, a fixed seed.
  explicit GameHarness(unsigned seed = 1);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  bool ok() const { return ok_; }
  // One frame of `dt`: step (timed), swap, wait for the GPU so the next frame starts clean.
  FrameSample frame(float dt = kFrame);
  // Frames until the running screen is `name` (true) or `seconds` of game time passed (false).
  bool runUntilScreen(const std::string& name, float seconds);
  void run(float seconds);
  // The last frame drawn, as a PNG (to look at what a benchmark measured).
  bool screenshot(const std::string& path);
  std::string runningScreen() const;

  // The game screen of `mode` (a GAMEMODE value) with its opening wave over.
  bool enterGame(int mode);
  GameLayer* gameLayer() const;
  GameBoard* board() const;
  TouchBoard* tray() const;

  // Rows from the top (row 7) down: 'X' a square, 'B' one with a bomb, '.' empty. Empties the board first.
  void setBoard(const std::vector<std::string>& rows);
  // Drops a piece of `kind` with its head on (row, col), as a player lets go of it; false if refused.
  bool drop(int kind, int row, int col, bool videoPiece = false);

 private:
  void makeDataFolder();

  std::filesystem::path dataDir_;
  std::unique_ptr<eng::SdlWindow> window_;
  std::unique_ptr<eng::GLRenderer> renderer_;
  std::unique_ptr<eng::TextureLoader> textureLoader_;
  std::unique_ptr<eng::DesktopMedia> media_;
  std::unique_ptr<host::toolkit::DesktopToolkit> toolkit_;
  std::unique_ptr<host::App> app_;
  bool ok_ = false;
};

// Peak resident set of this process so far (VmHWM), in megabytes.
double peakResidentMb();

}  // namespace bench
