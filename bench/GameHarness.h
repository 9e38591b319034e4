// The real game in-process for benchmarks: the desktop host's window, GL renderer, media and toolkit around
// the game, stepped one frame at a time with each frame's CPU time and draw calls measured, plus helpers
// that set up the board for a scripted move. Offscreen under SDL's offscreen driver; one per process.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Counted, so the same on any machine: what the frame handed to GL, and what it cost the main thread
  // besides drawing.
  size_t vertices = 0;
  double overdraw = 0;     // pixels drawn (every triangle's area, overlaps counted) / the window's pixels
  bool pictureTaken = false;  // the frame drew its backdrop twice, into a new picture and from it
  size_t allocations = 0;  // operator new on the main thread, step and swap, but for the driver's own
  size_t driverAllocations = 0;  // the GL driver's (compiling a shader variant the first time a state is drawn)
  size_t uploads = 0;      // textures created with pixels
  size_t decodes = 0;      // images decoded on the main thread
};

// The worst of each counted figure over frames.
struct FrameCounts {
  int frames = 0, drawCalls = 0;
  size_t vertices = 0, allocations = 0, driverAllocations = 0, uploads = 0, decodes = 0;
  // Over the frames that drew from a picture or none; those taking one (once a screen settles) apart.
  double overdraw = 0, pictureOverdraw = 0;
  int pictures = 0;
  void add(const FrameSample& s);
  void add(const FrameCounts& other);
  // key=value figures after `prefix`, one line on stdout.
  void print(const char* prefix) const;
};

// One frame's draw calls as GL got them, to be drawn again by a minimal loop (GameHarness::replay).
struct RecordedFrame {
  struct Draw {
    uint32_t framebuffer, program, texture;
    int mvpLocation, textureLocation, alphaLocation;
    int viewport[4];
    float matrix[16];
    uint32_t blendSrc, blendDst;
    bool opaque;
    size_t firstVertex, vertexCount, firstIndex, indexCount;  // indexCount with no indices: quads
    bool quads;
  };
  std::vector<Draw> draws;
  std::vector<uint8_t> vertices;  // Vertex2D, as bytes
  std::vector<uint16_t> indices;
  void clear() {
    draws.clear();
    vertices.clear();
    indices.clear();
  }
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
  // The worst counted figures of every frame since the home screen first showed (the loading is over).
  const FrameCounts& countsSinceLoaded() const { return sinceLoaded_; }
  // While on, each frame's draws are recorded, and the one with the most CPU time is kept; pixels are not
  // counted meanwhile (FrameSample::overdraw is 0). The copy costs the engine's frames a little, so a ratio
  // against the replay errs against the engine.
  void recordWorstFrame(bool on);
  const RecordedFrame& worstRecordedFrame() const { return worst_; }
  double worstRecordedCpuMs() const { return worstCpuMs_; }
  double worstRecordedSubmitCpuMs() const { return worstSubmitCpuMs_; }  // its part handing batches to GL
  // Draws `frame` again with plain GL calls, swaps and waits as frame() does; the main thread's CPU ms.
  double replay(const RecordedFrame& frame);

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
  static RecordedFrame& recordScratch();

  std::filesystem::path dataDir_;
  std::unique_ptr<eng::SdlWindow> window_;
  std::unique_ptr<eng::GLRenderer> renderer_;
  std::unique_ptr<eng::TextureLoader> textureLoader_;
  std::unique_ptr<eng::DesktopMedia> media_;
  std::unique_ptr<host::toolkit::DesktopToolkit> toolkit_;
  std::unique_ptr<host::App> app_;
  bool ok_ = false;
  bool loaded_ = false;
  FrameCounts sinceLoaded_;
  bool recording_ = false;
  RecordedFrame worst_;
  double worstCpuMs_ = 0, worstSubmitCpuMs_ = 0;
  struct ReplayBuffers;
  std::unique_ptr<ReplayBuffers> replayBuffers_;
};

// Peak resident set of this process so far (VmHWM), in megabytes.
double peakResidentMb();

}  // namespace bench
