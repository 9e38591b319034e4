// Sets the game up as the desktop host does (window, renderer, loaders, media, toolkit, application) and
// drives it frame by frame; the board helpers place squares and pieces as the rules tests do.
#include "bench/GameHarness.h"

#include <GLES2/gl2.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>

#include "bench/ThreadCpu.h"
#include "engine/audio/sdl/DesktopMedia.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/backends/sdl/TextureLoader.h"
#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/render/BackdropTracker.h"
#include "engine/render/GLProgram.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/GLRenderer.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/shell/SceneManager.h"
#include "game/state/GameData.h"
#include "host/App.h"
#include "host/toolkit/sdl/SdlRumble.h"

namespace bench {

namespace {
using Clock = std::chrono::steady_clock;

// Counts the main thread's CPU time inside batch submission. With GAME_BENCH_BATCHES set, every batch on stderr
// (texture, blend, vertices, pixels, clip depth, CPU ms): to see why a frame takes the draw calls it takes.
class TracingRenderer : public eng::GLRenderer {
 public:
  // Reading the sum also sets it back to zero, so each caller gets only the batches submitted
  // since the last read; frame() reads it once a frame.
  double takeSubmitCpuMs() { return std::exchange(submitCpuMs_, 0); }

 protected:
  // Takes the thread's CPU clock on both sides of the base class's submission. The trace line is
  // printed after the second reading, so its cost stays out of submitCpuMs_, though it still
  // counts in the whole frame's cpuMs.
  void submitBatch(const eng::DrawState& state, const std::vector<eng::Vertex2D>& vertices,
                   std::span<const uint16_t> indices) override {
    const double start = threadCpuMs();
    eng::GLRenderer::submitBatch(state, vertices, indices);
    const double ms = threadCpuMs() - start;
    submitCpuMs_ += ms;
    if (trace_)
      std::fprintf(stderr, "  batch %s blend=%x/%x program=%s vertices=%zu pixels=%.0f clip=%d%s cpu_ms=%.3f\n",
                   state.texture ? state.texture->getPath().c_str() : "<colour>", state.blend.src, state.blend.dst,
                   state.program ? "custom" : "sprite", vertices.size(),
                   eng::BackdropTracker::coveredArea(vertices, indices), clipDepth(),
                   isDrawingStencil() ? " mask" : "", ms);
  }
  void beginFrame() override {
    if (trace_) std::fprintf(stderr, "frame batches:\n");
    eng::GLRenderer::beginFrame();
  }

 private:
  // Looked up once, when the renderer is made. Being set is enough, even to an empty value.
  bool trace_ = std::getenv("GAME_BENCH_BATCHES") != nullptr;
  double submitCpuMs_ = 0;
};

}  // namespace

// Builds from the bottom up: data folder and seed before any game code runs, the window before the
// renderer that draws through it, the renderer before the texture loader that refers to it. An
// early return leaves ok_ false with the later members null, so callers must check ok() before
// using the game.
GameHarness::GameHarness(unsigned seed) {
  makeDataFolder();
  eng::seedRandom(seed);
  eng::WindowOptions windowOptions;
  windowOptions.width = kWidth;
  windowOptions.height = kHeight;
  windowOptions.vsync = false;
  window_ = eng::SdlWindow::create(windowOptions);
  if (!window_) return;
  renderer_ = std::make_unique<TracingRenderer>();
  // GAME_BENCH_NO_BACKDROP=1 draws every batch every frame, to compare with the backdrop pictures.
  if (std::getenv("GAME_BENCH_NO_BACKDROP")) renderer_->setBackdropPictures(false);
  if (!renderer_->isReady()) return;
  textureLoader_ = std::make_unique<eng::TextureLoader>(*renderer_);
  media_ = std::make_unique<eng::DesktopMedia>();
  eng::Director& director = eng::Director::shared();
  // The size is asked of the window rather than taken from kWidth and kHeight, and the renderer
  // and director get the same figure.
  eng::Size pixels = window_->getFramebufferSize();
  renderer_->setFramebufferSize(int(pixels.width), int(pixels.height));
  director.setFrameSize(pixels);
  director.setRenderer(renderer_.get());
  eng::FileLoader::shared().setSearchPaths({BLOCKGRID_ASSET_DIR});
  toolkit_ = host::toolkit::registerDesktopToolkit(host::toolkit::AdSetting::kOff);
  host::HostOptions options;
  options.language = "en";
  options.noAds = true;
  app_ = std::make_unique<host::App>(options, BLOCKGRID_ASSET_DIR);
  app_->startGame();
  ok_ = true;
}

// The director and the caches are shared objects that outlive the harness, so they are emptied by
// hand while the renderer and window still exist. The members then go in reverse order of their
// making, the window last.
GameHarness::~GameHarness() {
  app_.reset();
  eng::Director::shared().reset();
  eng::SpriteFrameCache::shared().removeAllSpriteFrames();
  eng::TextureCache::shared().removeAllTextures();
  eng::GLProgramCache::shared().removeAllPrograms();
  // The director was given a bare pointer, which must be cleared before renderer_ frees the
  // object.
  eng::Director::shared().setRenderer(nullptr);
  toolkit_.reset();
  media_.reset();
  textureLoader_.reset();
  renderer_.reset();
  window_.reset();
  // With an error code, remove_all reports a failed deletion there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

// Settings with every tutorial already seen, so a new game starts on an empty board.
void GameHarness::makeDataFolder() {
  // The process id keeps benchmarks running at the same time in separate folders.
  dataDir_ = std::filesystem::temp_directory_path() / ("blockgrid-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir_);
  // The variable must be set before the settings store is reopened and GameData is made anew, or
  // the guide flags below would not go to the new folder.
  setenv("BLOCKGRID_DATA_DIR", dataDir_.c_str(), 1);
  eng::SettingsStore::reopenShared();
  GameData::resetInstance();
  GameData* data = GameData::getInstance();
  data->setNeedShowGuide(false);
  data->setNeedShowSurvivalGuide(false);
  data->setNeedShowBombGuide(false);
  data->setNeedShowVideoCellGuide(false);
}

FrameSample GameHarness::frame(float dt) {
  FrameSample sample;
  const double cpuStart = threadCpuMs();
  Clock::time_point start = Clock::now();
  window_->updateInputGeometry();
  eng::Director::shared().step(dt);
  sample.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  sample.cpuMs = threadCpuMs() - cpuStart;
  // The cast holds because the constructor puts nothing but a TracingRenderer in renderer_.
  sample.submitCpuMs = static_cast<TracingRenderer&>(*renderer_).takeSubmitCpuMs();
  sample.drawCalls = renderer_->getDrawCallCount();
  Clock::time_point submitted = Clock::now();
  window_->swap();
  // glFinish blocks until the GPU has done all the work given to it; without it, leftover work
  // could slow the next frame's measured step.
  glFinish();
  sample.gpuWaitMs = std::chrono::duration<double, std::milli>(Clock::now() - submitted).count();
  return sample;
}

bool GameHarness::screenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  return renderer_->readFramebuffer(rgba, w, h) && eng::writePng(path, w, h, rgba);
}

// A frame runs while the time so far is below `seconds`: zero runs none, and 0.02 runs two, at 0
// and at about 0.0167.
void GameHarness::run(float seconds) {
  for (float t = 0; t < seconds; t += kFrame) frame();
}

std::string GameHarness::runningScreen() const {
  eng::Scene* running = eng::Director::shared().getRunningScene();
  if (!running || running->getChildren().empty()) return "";
  return running->getChildren().front()->getName();
}

// The name is checked before each frame, so a screen already showing costs no frame; the check
// after the loop catches a change made by the last one.
bool GameHarness::runUntilScreen(const std::string& name, float seconds) {
  for (float t = 0; t < seconds; t += kFrame) {
    if (runningScreen() == name) return true;
    frame();
  }
  return runningScreen() == name;
}

bool GameHarness::enterGame(int mode) {
  if (!runUntilScreen("HomeLayer", 10)) return false;
  GameData* data = GameData::getInstance();
  data->setGameMode(GAMEMODE(mode));
  data->setIsStartNewGame(true);
  SceneManager::getInstance()->replaceScene("GameLayer");
  if (!runUntilScreen("GameLayer", 2)) return false;
  run(2.0f);  // the opening wave of tiles and the tray's slide-in
  return board() != nullptr;
}

// Looked up afresh on each call, since a change of screen replaces the layer. Null when no scene
// runs or it has no such child.
GameLayer* GameHarness::gameLayer() const {
  eng::Scene* running = eng::Director::shared().getRunningScene();
  return running ? dynamic_cast<GameLayer*>(running->getChildByName("GameLayer")) : nullptr;
}

GameBoard* GameHarness::board() const { return gameLayer() ? gameLayer()->getGameBoard() : nullptr; }
TouchBoard* GameHarness::tray() const { return gameLayer() ? gameLayer()->getTouchBoard() : nullptr; }

void GameHarness::setBoard(const std::vector<std::string>& rows) {
  GameBoard* grid = board();
  for (size_t i = 0; i < rows.size() && i < 8; ++i) {
    // Text runs from the top down but board rows count from the bottom up: rows[0] is row 7 and
    // rows[7] is row 0.
    const int row = 7 - int(i);
    for (int col = 0; col < 8 && col < int(rows[i].size()); ++col) {
      const char mark = rows[i][size_t(col)];
      if (mark == '.' || grid->getGirdAt(row, col)) continue;
      // The last argument cycles through 1 to 7 along the diagonals: row 2, column 6 gives 1 + 8 %
      // 7 = 2.
      eng::Sprite* gird = grid->addGirdAt(row, col, 1 + (row + col) % 7);
      if (!gird || mark != 'B') continue;
      eng::Sprite* bomb = eng::Sprite::createWithSpriteFrameName("game_collect_bomb.png");
      bomb->setName("bomb");
      bomb->setPosition(gird->getContentSize().width / 2, gird->getContentSize().height / 2);
      gird->addChild(bomb);
    }
  }
}

// Needs a running game screen, as neither tray() nor board() is checked for null.
bool GameHarness::drop(int kind, int row, int col, bool videoPiece) {
  Cell* piece = Cell::create(kind, 4, false, false);
  if (!piece) return false;
  if (videoPiece) piece->setVideoCell(true);
  tray()->addChild(piece);
  GameBoard* grid = board();
  // Where the piece's own origin must lie for its head to land on the square: a square at (200,
  // 120) and a head at (40, 40) inside the piece give (160, 80). That point is in board
  // coordinates, so it goes through world space into those of the tray, the piece's parent.
  const eng::Vec2 origin = grid->getPositionByRowCol(row, col) - piece->getHeadPosition();
  piece->setPosition(tray()->convertToNodeSpace(grid->convertToWorldSpace(origin)));
  return grid->addCell(piece);
}

double peakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The number follows the six characters of "VmHWM:" in kB; atof skips the blanks before it and
    // stops at the unit, so 204800 kB gives 200. Without such a line the result is 0.
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

}  // namespace bench
