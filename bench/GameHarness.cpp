// Sets the game up as the desktop host does (window, renderer, loaders, media, toolkit, application) and
// drives it frame by frame; the board helpers place squares and pieces as the rules tests do.
#include "bench/GameHarness.h"

#include <GLES2/gl2.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "bench/Allocations.h"
#include "bench/ThreadCpu.h"
#include "engine/backends/sdl/ImageDecoder.h"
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
#include "engine/render/gl/GLShader.h"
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

// The pixels a draw covers, overlaps counted: its triangles' area through its projection and viewport.
double pixelsCovered(const eng::GLRenderer::DrawRecord& draw) {
  // The matrix is column-major, so m[0], m[4] and m[12] make x. The half viewport scales clip
  // space, which runs from -1 to 1, to pixels. The viewport's own offset is left out because a
  // shift does not change an area; there is no division by w, so the projection must be a flat
  // one.
  const float* m = draw.matrix;
  const double toPixelsX = draw.viewport[2] / 2.0, toPixelsY = draw.viewport[3] / 2.0;
  auto at = [&](size_t i, double& x, double& y) {
    const eng::Vertex2D& v = draw.vertices[i];
    x = (m[0] * v.x + m[4] * v.y + m[12]) * toPixelsX;
    y = (m[1] * v.x + m[5] * v.y + m[13]) * toPixelsY;
  };
  // A draw without indices uses the engine's shared quad list, the same convention record() and
  // replay() follow.
  const std::vector<uint16_t>& quads = eng::BatchRenderer::quadIndices();
  const uint16_t* indices = draw.indices ? draw.indices : quads.data();
  double area = 0;
  // The bound drops an incomplete last triangle and makes an empty draw cost nothing.
  for (size_t i = 0; i + 2 < draw.indexCount; i += 3) {
    double ax, ay, bx, by, cx, cy;
    at(indices[i], ax, ay);
    at(indices[i + 1], bx, by);
    at(indices[i + 2], cx, cy);
    // Half the cross product of two edges; the absolute value makes the winding irrelevant. A quad
    // over the whole 720 x 1280 window has corners at ±360 and ±640, so each triangle gives 460800
    // and the quad 921600, which frame() turns into an overdraw of 1.
    area += std::abs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
  }
  return area;
}

// Counts what each frame hands to GL and, when asked, records it for a replay. With GAME_BENCH_BATCHES set,
// every batch on stderr (texture, blend, vertices, pixels, clip depth, CPU ms): to see why a frame takes the
// draw calls it takes.
class TracingRenderer : public eng::GLRenderer {
 public:
  // Reading also sets the sum back to zero. beginFrame() does not reset it, so it must be taken
  // once per frame or the next frame's figure includes this one's.
  double takeSubmitCpuMs() { return std::exchange(submitCpuMs_, 0); }
  size_t frameVertices() const { return vertices_; }
  double framePixels() const { return pixels_; }
  // The renderer borrows the pointer: the frame must outlive the drawing, and null ends the
  // recording.
  void recordInto(RecordedFrame* frame) { recording_ = frame; }
  void countPixels(bool on) { countPixels_ = on; }

 protected:
  void submitBatch(const eng::DrawState& state, const std::vector<eng::Vertex2D>& vertices,
                   std::span<const uint16_t> indices) override {
    // Only the base class's work lies between the two readings, so printing the trace line is not
    // charged to submission, though it still falls within the frame's CPU time.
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
    // Reset before the base class begins its frame, so that a draw made from there on belongs to
    // the new frame. Clearing the record here keeps exactly one frame in it.
    vertices_ = 0;
    pixels_ = 0;
    if (recording_) recording_->clear();
    eng::GLRenderer::beginFrame();
  }
  void observeDraw(const DrawRecord& draw) override {
    vertices_ += draw.vertexCount;
    // The area needs a pass over every triangle, so it is skipped when counting is off and the
    // frame's pixels stay 0.
    const double pixels = countPixels_ ? pixelsCovered(draw) : 0;
    pixels_ += pixels;
    if (trace_)
      std::fprintf(stderr, "  draw framebuffer=%u texture=%u vertices=%zu pixels=%.0f%s\n", draw.framebuffer,
                   draw.texture, draw.vertexCount, pixels, draw.stencil ? " stencil" : "");
    if (recording_) record(draw);
  }

 private:
  // Copies the vertex and index data, so the record does not depend on the engine's arrays after
  // the draw. Programs and textures are kept only as GL names: a replay needs them still alive in
  // the same context.
  void record(const DrawRecord& draw) {
    RecordedFrame& frame = *recording_;
    RecordedFrame::Draw copy{};
    copy.framebuffer = draw.framebuffer;
    copy.program = draw.program->program;
    copy.mvpLocation = draw.program->mvpMatrix;
    copy.textureLocation = draw.program->texture;
    copy.alphaLocation = draw.program->alphaThreshold;
    std::copy_n(draw.viewport, 4, copy.viewport);
    std::copy_n(draw.matrix, 16, copy.matrix);
    copy.texture = draw.texture;
    // Kept apart from the factors so that the replay can switch blending off altogether for such
    // draws.
    copy.opaque = draw.blend == eng::BlendFunc::opaque();
    copy.blendSrc = draw.blend.src;
    copy.blendDst = draw.blend.dst;
    // Positions are stored as offsets, not pointers, because the shared arrays may move as they
    // grow. The offset must be read before the insert below: draws of 4 and then 6 vertices start
    // at 0 and 4.
    copy.firstVertex = frame.vertices.size() / sizeof(eng::Vertex2D);
    copy.vertexCount = draw.vertexCount;
    const auto* bytes = reinterpret_cast<const uint8_t*>(draw.vertices);
    frame.vertices.insert(frame.vertices.end(), bytes, bytes + draw.vertexCount * sizeof(eng::Vertex2D));
    copy.quads = draw.indices == nullptr;
    // For a quad draw this offset is unused; only indexCount matters, as the indices come from the
    // shared list.
    copy.firstIndex = frame.indices.size();
    copy.indexCount = draw.indexCount;
    if (!copy.quads) frame.indices.insert(frame.indices.end(), draw.indices, draw.indices + draw.indexCount);
    frame.draws.push_back(copy);
  }

  // Only the variable's presence counts, so an empty value also turns the trace on.
  bool trace_ = std::getenv("GAME_BENCH_BATCHES") != nullptr;
  double submitCpuMs_ = 0;
  size_t vertices_ = 0;
  double pixels_ = 0;
  RecordedFrame* recording_ = nullptr;
  bool countPixels_ = true;
};

// The cast is unchecked. It holds because the constructor creates renderer_ as a TracingRenderer
// and nothing else assigns another kind.
TracingRenderer& tracing(eng::GLRenderer& renderer) { return static_cast<TracingRenderer&>(renderer); }

}  // namespace

// Returning early leaves ok_ false but the object complete, so the destructor still runs and
// removes the data folder. Callers must check ok() before using anything else, since the members
// after the failed step are null.
GameHarness::GameHarness(unsigned seed) {
  makeDataFolder();
  eng::seedRandom(seed);
  eng::WindowOptions windowOptions;
  windowOptions.width = kWidth;
  windowOptions.height = kHeight;
  // With vsync the swap could wait for the display, and that wait would end up in gpuWaitMs.
  windowOptions.vsync = false;
  window_ = eng::SdlWindow::create(windowOptions);
  if (!window_) return;
  renderer_ = std::make_unique<TracingRenderer>();
  // GAME_BENCH_NO_BACKDROP=1 draws every batch every frame, to compare with the backdrop pictures.
  if (std::getenv("GAME_BENCH_NO_BACKDROP")) renderer_->setBackdropPictures(false);
  if (!renderer_->isReady()) return;
  noteDriverLibraries();  // the driver and its compiler are loaded with the GL context
  textureLoader_ = std::make_unique<eng::TextureLoader>(*renderer_);
  media_ = std::make_unique<eng::DesktopMedia>();
  eng::Director& director = eng::Director::shared();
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
  // Set last, so true means that every step above was reached.
  ok_ = true;
}

// Tears down from the users to what they use. The replay's buffers, the cached textures and the
// programs are GL objects, so they go while the renderer and the window with its context still
// exist; the Director lets go of the renderer before it is destroyed. Each reset also works on a
// null member, as after a failed start.
GameHarness::~GameHarness() {
  replayBuffers_.reset();
  app_.reset();
  eng::Director::shared().reset();
  eng::SpriteFrameCache::shared().removeAllSpriteFrames();
  eng::TextureCache::shared().removeAllTextures();
  eng::GLProgramCache::shared().removeAllPrograms();
  eng::Director::shared().setRenderer(nullptr);
  toolkit_.reset();
  media_.reset();
  textureLoader_.reset();
  renderer_.reset();
  window_.reset();
  // With an error code a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

// Settings with every tutorial already seen, so a new game starts on an empty board.
void GameHarness::makeDataFolder() {
  // The process id keeps benchmarks that run at the same time out of each other's folders.
  dataDir_ = std::filesystem::temp_directory_path() / ("blockgrid-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir_);
  // The variable has to be set before the store is reopened and the GameData instance dropped, so
  // that the instance fetched below starts from the new folder.
  setenv("BLOCKGRID_DATA_DIR", dataDir_.c_str(), 1);
  eng::SettingsStore::reopenShared();
  GameData::resetInstance();
  GameData* data = GameData::getInstance();
  data->setNeedShowGuide(false);
  data->setNeedShowSurvivalGuide(false);
  data->setNeedShowBombGuide(false);
  data->setNeedShowVideoCellGuide(false);
}

// Takes the counters before the step and subtracts them afterwards. CPU and wall time cover the
// step alone, while allocations, uploads and decodes also include the swap and glFinish.
FrameSample GameHarness::frame(float dt) {
  FrameSample sample;
  TracingRenderer& renderer = tracing(*renderer_);
  RecordedFrame current;
  if (recording_) {
    // Borrows the scratch record's arrays, which keep their capacity between frames. A new record
    // each time would grow from nothing and add its own allocations to those being counted.
    std::swap(current, recordScratch());
    renderer.recordInto(&current);
  }
  const size_t allocations = allocationsOnThisThread(), driverAllocations = driverAllocationsOnThisThread();
  const size_t uploads = renderer.getTextureUploadCount();
  const size_t decodes = eng::imagesDecodedOnThisThread();
  // GAME_BENCH_ALLOCATIONS_ALL=1: the call stack of every allocation of every frame on stderr, each frame closed
  // by a "frame N allocations=K" line (to find a frame outside the measured stretches).
  static const bool traceAll = std::getenv("GAME_BENCH_ALLOCATIONS_ALL") != nullptr;
  static int frameNumber = 0;
  if (traceAll) traceAllocations(true);
  const double cpuStart = threadCpuMs();
  Clock::time_point start = Clock::now();
  window_->updateInputGeometry();
  eng::Director::shared().step(dt);
  sample.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  sample.cpuMs = threadCpuMs() - cpuStart;
  // Read after the step, when all its batches have been submitted, and so a part of cpuMs.
  sample.submitCpuMs = renderer.takeSubmitCpuMs();
  sample.drawCalls = renderer_->getDrawCallCount();
  Clock::time_point submitted = Clock::now();
  window_->swap();
  glFinish();
  sample.gpuWaitMs = std::chrono::duration<double, std::milli>(Clock::now() - submitted).count();
  sample.allocations = allocationsOnThisThread() - allocations;
  sample.driverAllocations = driverAllocationsOnThisThread() - driverAllocations;
  if (traceAll) {
    traceAllocations(false);
    std::fprintf(stderr, "frame %d allocations=%zu driver=%zu\n", ++frameNumber, sample.allocations,
                 sample.driverAllocations);
  }
  sample.uploads = renderer.getTextureUploadCount() - uploads;
  sample.decodes = eng::imagesDecodedOnThisThread() - decodes;
  sample.vertices = renderer.frameVertices();
  // 1843200 pixels drawn over the window's 921600 give 2.0, each pixel painted twice on average.
  sample.overdraw = renderer.framePixels() / (double(kWidth) * kHeight);
  sample.pictureTaken = renderer.tookBackdropPicture();
  if (recording_) {
    // The renderer must let go of the pointer before `current` is swapped away and goes out of
    // scope.
    renderer.recordInto(nullptr);
    // Strictly greater, so of two equal frames the earlier one is kept.
    if (sample.cpuMs > worstCpuMs_) {
      worstCpuMs_ = sample.cpuMs;
      worstSubmitCpuMs_ = sample.submitCpuMs;
      // Swapping instead of copying hands the previous worst frame's arrays to `current`, and from
      // there back to the scratch record, so the storage just circulates.
      std::swap(worst_, current);
    }
    std::swap(current, recordScratch());
  }
  // The frame that first shows the home screen only sets the flag; counting starts with the one
  // after it. Once the flag is set the screen's name is no longer looked up.
  if (!loaded_ && runningScreen() == "HomeLayer") loaded_ = true;
  else if (loaded_) sinceLoaded_.add(sample);
  return sample;
}

RecordedFrame& GameHarness::recordScratch() {
  static RecordedFrame scratch;
  return scratch;
}

// Turning it off keeps the worst frame, so it can be read and replayed afterwards; turning it on
// again discards it. The renderer must exist, so ok() comes first.
void GameHarness::recordWorstFrame(bool on) {
  recording_ = on;
  // Counting pixels walks every triangle in the frame's time; a timed comparison leaves it out.
  tracing(*renderer_).countPixels(!on);
  if (!on) return;
  worst_.clear();
  worstCpuMs_ = 0;
}

// The minimal loop: per draw its target, program, projection, texture and blend, then the vertices into a
// buffer of its own (as the engine does, so that no draw waits for an earlier one) and one draw call.
struct GameHarness::ReplayBuffers {
  // Entry i of both lists serves draw i of a replay, so the two always have the same length.
  std::vector<GLuint> vertices, indices;
  GLuint quadIndices = 0;
  // Needs the GL context current, which is why replay() makes this object on first use. The quad
  // indices never change and are uploaded once, two bytes each.
  ReplayBuffers() {
    glGenBuffers(1, &quadIndices);
    const std::vector<uint16_t>& quads = eng::BatchRenderer::quadIndices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.size() * 2), quads.data(), GL_STATIC_DRAW);
  }
  ~ReplayBuffers() {
    glDeleteBuffers(GLsizei(vertices.size()), vertices.data());
    glDeleteBuffers(GLsizei(indices.size()), indices.data());
    glDeleteBuffers(1, &quadIndices);
    if (offscreen) glDeleteFramebuffers(1, &offscreen);
    if (offscreenTexture) glDeleteTextures(1, &offscreenTexture);
  }
  // Draws the engine made into its picture framebuffer go to one of the replay's own, of the same size: the
  // engine's has no texture attached between pictures, and drawing into it would cost nothing.
  GLuint offscreen = 0, offscreenTexture = 0;
  int offscreenWidth = 0, offscreenHeight = 0;
  // Leaves the framebuffer bound whether or not the size changed. The texture is made anew only
  // for a different size, so repeated replays of one frame reuse it.
  void bindOffscreen(int width, int height) {
    if (!offscreen) glGenFramebuffers(1, &offscreen);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen);
    if (width == offscreenWidth && height == offscreenHeight) return;
    if (offscreenTexture) glDeleteTextures(1, &offscreenTexture);
    glGenTextures(1, &offscreenTexture);
    glBindTexture(GL_TEXTURE_2D, offscreenTexture);
    // Null pixels reserve the storage without uploading anything; the contents are undefined until
    // drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, offscreenTexture, 0);
    offscreenWidth = width;
    offscreenHeight = height;
  }
  // Only grows: after a frame of 40 draws, one of 55 adds 15 pairs and a smaller one adds none.
  void reserve(size_t draws) {
    while (vertices.size() < draws) {
      GLuint pair[2];
      glGenBuffers(2, pair);
      vertices.push_back(pair[0]);
      indices.push_back(pair[1]);
    }
  }
};

// Buffers and the offscreen target are created before the clock starts, so the result holds only
// the work of drawing. The frame must come from this harness while its textures and programs still
// exist.
double GameHarness::replay(const RecordedFrame& frame) {
  if (!replayBuffers_) replayBuffers_ = std::make_unique<ReplayBuffers>();
  ReplayBuffers& buffers = *replayBuffers_;
  buffers.reserve(frame.draws.size());
  int offscreenWidth = 0, offscreenHeight = 0;
  for (const RecordedFrame::Draw& d : frame.draws) {
    if (d.framebuffer == 0) continue;
    // The target must hold the furthest edge of every offscreen viewport: one at x 0 with width
    // 720 and one at x 100 with width 700 need 800. All the engine's own framebuffers are mapped
    // to this single one.
    offscreenWidth = std::max(offscreenWidth, d.viewport[0] + d.viewport[2]);
    offscreenHeight = std::max(offscreenHeight, d.viewport[1] + d.viewport[3]);
  }
  if (offscreenWidth > 0) buffers.bindOffscreen(offscreenWidth, offscreenHeight);  // made before the timing
  const double cpuStart = threadCpuMs();
  // bindOffscreen() may have left its framebuffer bound, so the window's is selected before the
  // clear.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, kWidth, kHeight);
  // The record carries no stencil state, so draws are repeated unmasked.
  glDisable(GL_STENCIL_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  for (size_t i = 0; i < frame.draws.size(); ++i) {
    const RecordedFrame::Draw& d = frame.draws[i];
    glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer == 0 ? 0 : buffers.offscreen);
    glViewport(d.viewport[0], d.viewport[1], d.viewport[2], d.viewport[3]);
    // Uniform calls act on the program in use, so this precedes them.
    glUseProgram(d.program);
    glUniformMatrix4fv(d.mvpLocation, 1, GL_FALSE, d.matrix);
    glUniform1i(d.textureLocation, 0);
    // GL gives a location of -1 for a uniform the program lacks; the call is then spared.
    if (d.alphaLocation >= 0) glUniform1f(d.alphaLocation, 0.5f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    if (d.opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(d.blendSrc, d.blendDst);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices[i]);
    // firstVertex counts vertices while the record stores bytes, hence the multiplication.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertexCount * sizeof(eng::Vertex2D)),
                 frame.vertices.data() + d.firstVertex * sizeof(eng::Vertex2D), GL_STREAM_DRAW);
    if (d.quads) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.quadIndices);
    } else {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices[i]);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indexCount * 2), frame.indices.data() + d.firstIndex,
                   GL_STREAM_DRAW);
    }
    glEnableVertexAttribArray(eng::gl::kPositionSlot);
    glEnableVertexAttribArray(eng::gl::kTexCoordSlot);
    glEnableVertexAttribArray(eng::gl::kColorSlot);
    const auto stride = GLsizei(sizeof(eng::Vertex2D));
    // Attribute pointers refer to the array buffer bound at the time of the call, so they are set
    // again after each draw binds its own. The offsets are Vertex2D's layout: position at byte 0,
    // texture coordinates at 8, colour at 16 as four bytes scaled so that 255 becomes 1. A change
    // to that struct must be matched here.
    glVertexAttribPointer(eng::gl::kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(eng::gl::kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glVertexAttribPointer(eng::gl::kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
    // With an element buffer bound, the null pointer means an offset of 0 into it.
    glDrawElements(GL_TRIANGLES, GLsizei(d.indexCount), GL_UNSIGNED_SHORT, nullptr);
  }
  // Read before the swap, as frame() does for cpuMs, so the two figures can be compared.
  const double cpuMs = threadCpuMs() - cpuStart;
  window_->swap();
  glFinish();
  return cpuMs;
}

// Per-frame figures keep their maximum, while uploads and decodes are summed. Overdraws of 1.2 and
// 1.5, then 2.6 in a frame that takes a picture, leave overdraw 1.5, pictureOverdraw 2.6 and
// pictures 1.
void FrameCounts::add(const FrameSample& s) {
  ++frames;
  drawCalls = std::max(drawCalls, s.drawCalls);
  vertices = std::max(vertices, s.vertices);
  if (s.pictureTaken) {
    ++pictures;
    pictureOverdraw = std::max(pictureOverdraw, s.overdraw);
  } else {
    overdraw = std::max(overdraw, s.overdraw);
  }
  allocations = std::max(allocations, s.allocations);
  driverAllocations = std::max(driverAllocations, s.driverAllocations);
  uploads += s.uploads;
  decodes += s.decodes;
}

// Follows the same maximum or sum for each field as the overload above, so merging two stretches
// equals adding all their frames to one. An untouched FrameCounts changes nothing.
void FrameCounts::add(const FrameCounts& o) {
  frames += o.frames;
  drawCalls = std::max(drawCalls, o.drawCalls);
  vertices = std::max(vertices, o.vertices);
  overdraw = std::max(overdraw, o.overdraw);
  pictureOverdraw = std::max(pictureOverdraw, o.pictureOverdraw);
  pictures += o.pictures;
  allocations = std::max(allocations, o.allocations);
  driverAllocations = std::max(driverAllocations, o.driverAllocations);
  uploads += o.uploads;
  decodes += o.decodes;
}

void FrameCounts::print(const char* prefix) const {
  std::printf("%s frames=%d draw_calls_max=%d vertices_max=%zu overdraw_max=%.2f allocations_max=%zu uploads=%zu "
              "decodes=%zu pictures_taken=%d picture_overdraw_max=%.2f driver_allocations_max=%zu\n",
              prefix, frames, drawCalls, vertices, overdraw, allocations, uploads, decodes, pictures,
              pictureOverdraw, driverAllocations);
}

bool GameHarness::screenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  return renderer_->readFramebuffer(rgba, w, h) && eng::writePng(path, w, h, rgba);
}

void GameHarness::run(float seconds) {
  // Time is rounded up to whole frames: 0.04 s runs three, at 0, 1/60 and 2/60. Zero or less runs
  // none.
  for (float t = 0; t < seconds; t += kFrame) frame();
}

// A screen is known by the name of the scene's first child; no scene, or one without children,
// gives an empty string.
std::string GameHarness::runningScreen() const {
  eng::Scene* running = eng::Director::shared().getRunningScene();
  if (!running || running->getChildren().empty()) return "";
  return running->getChildren().front()->getName();
}

bool GameHarness::runUntilScreen(const std::string& name, float seconds) {
  for (float t = 0; t < seconds; t += kFrame) {
    // Tested before each frame, so nothing is drawn if the screen is already there; the test after
    // the loop catches a change made by the last frame.
    if (runningScreen() == name) return true;
    frame();
  }
  return runningScreen() == name;
}

bool GameHarness::enterGame(int mode) {
  if (!runUntilScreen("HomeLayer", 10)) return false;
  GameData* data = GameData::getInstance();
  // The mode is cast unchecked, so it must be a valid GAMEMODE. Mode and new-game flag are set
  // before the scene is replaced, so the game screen starts with them.
  data->setGameMode(GAMEMODE(mode));
  data->setIsStartNewGame(true);
  SceneManager::getInstance()->replaceScene("GameLayer");
  if (!runUntilScreen("GameLayer", 2)) return false;
  run(2.0f);  // the opening wave of tiles and the tray's slide-in
  return board() != nullptr;
}

// Looked up afresh on each call, so no pointer outlives a scene change. Null when there is no
// scene or no such layer, and board() and tray() then return null too.
GameLayer* GameHarness::gameLayer() const {
  eng::Scene* running = eng::Director::shared().getRunningScene();
  return running ? dynamic_cast<GameLayer*>(running->getChildByName("GameLayer")) : nullptr;
}

GameBoard* GameHarness::board() const { return gameLayer() ? gameLayer()->getGameBoard() : nullptr; }
TouchBoard* GameHarness::tray() const { return gameLayer() ? gameLayer()->getTouchBoard() : nullptr; }

// Needs the game screen running, as after a successful enterGame(), since the board pointer is
// used unchecked.
void GameHarness::setBoard(const std::vector<std::string>& rows) {
  GameBoard* grid = board();
  for (size_t i = 0; i < rows.size() && i < 8; ++i) {
    const int row = 7 - int(i);
    for (int col = 0; col < 8 && col < int(rows[i].size()); ++col) {
      const char mark = rows[i][size_t(col)];
      if (mark == '.' || grid->getGirdAt(row, col)) continue;
      // The last argument cycles through 1 to 7, so adjacent squares get different values: row 7,
      // column 3 gives 1 + 10 % 7 = 4.
      eng::Sprite* gird = grid->addGirdAt(row, col, 1 + (row + col) % 7);
      if (!gird || mark != 'B') continue;
      eng::Sprite* bomb = eng::Sprite::createWithSpriteFrameName("game_collect_bomb.png");
      bomb->setName("bomb");
      // A child's position is relative to its parent, so this is the centre of the square.
      bomb->setPosition(gird->getContentSize().width / 2, gird->getContentSize().height / 2);
      gird->addChild(bomb);
    }
  }
}

bool GameHarness::drop(int kind, int row, int col, bool videoPiece) {
  Cell* piece = Cell::create(kind, 4, false, false);
  if (!piece) return false;
  if (videoPiece) piece->setVideoCell(true);
  // The piece joins the tray first, so its position below is in the tray's coordinates.
  tray()->addChild(piece);
  GameBoard* grid = board();
  // Subtracting the head's offset within the piece puts the head, not the piece's origin, on the
  // square: a square at (300, 400) and a head at (40, 0) place the origin at (260, 400).
  const eng::Vec2 origin = grid->getPositionByRowCol(row, col) - piece->getHeadPosition();
  // The board and the tray have separate coordinate systems, so the point goes through world
  // space.
  piece->setPosition(tray()->convertToNodeSpace(grid->convertToWorldSpace(origin)));
  return grid->addCell(piece);
}

double peakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Matches only at the start of the line. The label is six characters long; atof skips the
    // blanks after it and stops at the unit. The value is in kB, so 204800 becomes 200.
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  // Reached when the file cannot be opened or has no such line, so 0 means unknown.
  return 0;
}

}  // namespace bench
