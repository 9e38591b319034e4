// N moving sprites from one sheet at 720 x 1280: milliseconds per frame and draw calls, through the engine
// (Director, node tree, batching, GL renderer) or through a minimal hand-written GL batch of the same quads.
// Run it under SDL's offscreen driver (bench/run.sh does) so the figures do not depend on a display. The
// frames are 32 x 32, the size of the icon SDL's testsprite2 moves, so the pixels drawn are the same.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Spread.h"
#include "bench/ThreadCpu.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLShader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 720, kHeight = 1280;
constexpr int kFrameSize = 32, kFramesPerRow = 4, kPageSize = kFrameSize * kFramesPerRow;  // 16 frames

struct Options {
  std::string mode = "engine";
  int sprites = 1000, frames = 300, warmup = 30, pairs = 9;
  bool freeRun = false;
};

// One page of 16 round, soft-edged 32 x 32 frames in different colours, premultiplied.
std::vector<uint8_t> makePage() {
  std::vector<uint8_t> rgba(size_t(kPageSize) * kPageSize * 4);
  for (int y = 0; y < kPageSize; ++y) {
    for (int x = 0; x < kPageSize; ++x) {
      int frame = (y / kFrameSize) * kFramesPerRow + x / kFrameSize;
      float dx = float(x % kFrameSize) - 15.5f, dy = float(y % kFrameSize) - 15.5f;
      float alpha = std::clamp(16.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
      uint8_t* p = &rgba[(size_t(y) * kPageSize + size_t(x)) * 4];
      p[0] = uint8_t(alpha * float(60 + frame * 12));
      p[1] = uint8_t(alpha * float(250 - frame * 10));
      p[2] = uint8_t(alpha * float(120 + (frame * 37) % 130));
      p[3] = uint8_t(alpha * 255);
    }
  }
  return rgba;
}

struct Mover {
  float x, y, vx, vy;
  int frame;
};

std::vector<Mover> makeMovers(int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> px(16, kWidth - 16), py(16, kHeight - 16), v(-240, 240);
  std::vector<Mover> movers(static_cast<size_t>(count));
  for (size_t i = 0; i < movers.size(); ++i) movers[i] = {px(random), py(random), v(random), v(random), int(i % 16)};
  return movers;
}

// Bounces off the window's edges, as SDL's sprite test does.
void move(Mover& m, float dt) {
  m.x += m.vx * dt;
  m.y += m.vy * dt;
  if (m.x < 16 || m.x > kWidth - 16) m.vx = -m.vx;
  if (m.y < 16 || m.y > kHeight - 16) m.vy = -m.vy;
}

// Two ways of timing, chosen by the options:
//  - waiting (the default): every frame waits for the GPU (glFinish) after the swap, so "frame_ms" is all
//    of a frame (the mean) and "cpu_ms" (this thread's CPU time for the update plus draw submission, the
//    median frame's) is not disturbed by the previous frame's drawing; counted over `frames` frames after
//    `warmup` frames. The median and the thread's own CPU time keep a frame in which the shared machine
//    took the core away from moving the figure.
//  - free running (--free-run): no wait (a flush after the swap), as an application loop runs. The window
//    opens at the end of the first frame after kFreeRunStart seconds from the loop's start and closes at the
//    end of the first frame after kFreeRunEnd, which is how SDL's testsprite2 delimits its second (first
//    steady) frame-rate line, so the two loops compare like for like. Over the window: wall time per frame
//    ("loop_ms", bound by the software GPU's threads when there is no GPU) and this thread's CPU time per
//    frame ("main_cpu_ms": everything the program does per frame, the driver's work for its draw calls
//    included, without the rasteriser threads that fill the pixels).
constexpr double kFreeRunStart = 5, kFreeRunEnd = 10;

// When a frame began (on the wall clock and on this thread's CPU clock) and when it was handed to the GPU.
struct FrameMarks {
  Clock::time_point start = Clock::now();
  double cpuStart = threadCpuMs(), cpuSubmitted = 0;
  void submit() { cpuSubmitted = threadCpuMs(); }
};

struct Timing {
  double frameMs = 0, loopMs = 0, mainCpuMs = 0;
  std::vector<double> cpuMs;  // per counted frame
  int drawCalls = 0;
  bool freeRun = false;
  int counted = 0, warmup = 0, frames = 0;
  Clock::time_point loopStart = Clock::now();
  bool windowOpen = false;
  Clock::time_point windowStart;
  double windowCpuStart = 0;

  // False once enough frames were counted.
  bool finishFrame(eng::SdlWindow& window, const FrameMarks& marks, int calls) {
    window.swap();
    drawCalls = calls;
    if (freeRun) {
      // A window's swap hands the frame to the GPU; the offscreen driver's surface does not, so flush (and
      // go on without waiting), or frames would pile up undrawn.
      glFlush();
      return countFreeRunning();
    }
    glFinish();
    if (warmup > 0) {
      --warmup;
      return true;
    }
    cpuMs.push_back(marks.cpuSubmitted - marks.cpuStart);
    frameMs += std::chrono::duration<double, std::milli>(Clock::now() - marks.start).count();
    return ++counted < frames;
  }

  bool countFreeRunning() {
    const Clock::time_point now = Clock::now();
    const double since = std::chrono::duration<double>(now - loopStart).count();
    if (!windowOpen) {
      if (since >= kFreeRunStart) {
        windowOpen = true;
        windowStart = now;
        windowCpuStart = threadCpuMs();
      }
      return true;
    }
    ++counted;
    if (since < kFreeRunEnd) return true;
    loopMs = std::chrono::duration<double, std::milli>(now - windowStart).count() / counted;
    mainCpuMs = (threadCpuMs() - windowCpuStart) / counted;
    return false;
  }
};

Timing timingFor(const Options& options) {
  Timing timing;
  timing.freeRun = options.freeRun;
  timing.warmup = options.warmup;
  timing.frames = options.frames;
  timing.loopStart = Clock::now();
  return timing;
}

// The engine path: sprites in a scene, moved by a per-frame update, drawn by the Director.
class MovingSprites : public eng::Node {
 public:
  std::vector<Mover> movers;
  std::vector<eng::Sprite*> sprites;
  void update(float dt) override {
    for (size_t i = 0; i < movers.size(); ++i) {
      move(movers[i], dt);
      sprites[i]->setPosition(movers[i].x, movers[i].y);
    }
  }
};

// Each loop sets itself up on construction, and `frame` moves the sprites and hands the frame to the GPU
// (without swapping), returning its draw calls.
class EngineLoop {
 public:
  explicit EngineLoop(int sprites) {
    eng::Director& director = eng::Director::shared();
    renderer_.setFramebufferSize(kWidth, kHeight);
    director.setFrameSize(eng::Size(kWidth, kHeight));
    director.setDesignResolutionSize(eng::Size(kWidth, kHeight));
    director.setRenderer(&renderer_);
    std::vector<uint8_t> page = makePage();
    eng::Texture2D* texture = renderer_.createTexture("bench.png", kPageSize, kPageSize, page.data());
    for (int f = 0; f < 16; ++f) {
      eng::Rect rect(float((f % kFramesPerRow) * kFrameSize), float((f / kFramesPerRow) * kFrameSize), kFrameSize,
                     kFrameSize);
      std::string name = "bench_" + std::to_string(f) + ".png";
      eng::SpriteFrameCache::shared().addSpriteFrame(
          eng::SpriteFrame::create(name, texture, rect, false, eng::Vec2(), rect.size), name);
    }
    eng::Scene* scene = eng::Scene::create();
    auto* layer = new MovingSprites();
    layer->movers = makeMovers(sprites);
    for (const Mover& m : layer->movers) {
      eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("bench_" + std::to_string(m.frame) + ".png");
      layer->addChild(sprite);
      layer->sprites.push_back(sprite);
    }
    scene->addChild(layer);
    layer->release();
    director.runWithScene(scene);
    layer->scheduleUpdate();
  }
  ~EngineLoop() {
    eng::Director& director = eng::Director::shared();
    director.reset();
    eng::SpriteFrameCache::shared().removeAllSpriteFrames();
    director.setRenderer(nullptr);
  }
  EngineLoop(const EngineLoop&) = delete;
  EngineLoop& operator=(const EngineLoop&) = delete;

  int frame() {
    eng::Director::shared().step(1 / 60.f);
    return renderer_.getDrawCallCount();
  }

 private:
  eng::GLRenderer renderer_;
};

// The floor: the same quads written straight into one buffer and drawn with one call.
class RawLoop {
 public:
  explicit RawLoop(int sprites)
      : program_(eng::gl::buildProgram("raw", eng::shaders::kSpriteVertex, eng::shaders::kSpriteFragment)),
        movers_(makeMovers(sprites)),
        vertices_(movers_.size() * 4) {
    std::vector<uint8_t> page = makePage();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, page.data());
    glGenBuffers(2, buffers_);
    std::vector<uint16_t> indices;
    for (size_t i = 0; i < movers_.size() && i < 16384; ++i) {
      auto base = uint16_t(i * 4);
      indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                     uint16_t(base + 1), uint16_t(base + 3)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
  }
  ~RawLoop() {
    glDeleteBuffers(2, buffers_);
    glDeleteTextures(1, &texture_);
    glDeleteProgram(program_.program);
  }
  RawLoop(const RawLoop&) = delete;
  RawLoop& operator=(const RawLoop&) = delete;

  int frame() {
    for (size_t i = 0; i < movers_.size(); ++i) {
      Mover& m = movers_[i];
      move(m, 1 / 60.f);
      float u0 = float((m.frame % kFramesPerRow) * kFrameSize) / kPageSize, u1 = u0 + float(kFrameSize) / kPageSize;
      float v0 = float((m.frame / kFramesPerRow) * kFrameSize) / kPageSize, v1 = v0 + float(kFrameSize) / kPageSize;
      float x0 = m.x - 16, x1 = m.x + 16, y0 = m.y - 16, y1 = m.y + 16;
      Vertex* q = &vertices_[i * 4];
      q[0] = {x0, y0, u0, v1, {255, 255, 255, 255}};
      q[1] = {x1, y0, u1, v1, {255, 255, 255, 255}};
      q[2] = {x0, y1, u0, v0, {255, 255, 255, 255}};
      q[3] = {x1, y1, u1, v0, {255, 255, 255, 255}};
    }
    const float mvp[16] = {2.f / kWidth, 0, 0, 0, 0, 2.f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.program);
    glUniformMatrix4fv(program_.mvpMatrix, 1, GL_FALSE, mvp);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glEnableVertexAttribArray(eng::gl::kPositionSlot);
    glEnableVertexAttribArray(eng::gl::kTexCoordSlot);
    glEnableVertexAttribArray(eng::gl::kColorSlot);
    int calls = 0;
    for (size_t first = 0; first < movers_.size(); first += 16384, ++calls) {  // 16-bit indices
      size_t count = std::min<size_t>(16384, movers_.size() - first);
      // Allocated once, rewritten in place each frame, as the engine's renderer does.
      const auto bytes = GLsizeiptr(count * 4 * sizeof(Vertex));
      if (bytes > capacity_) glBufferData(GL_ARRAY_BUFFER, capacity_ = bytes, nullptr, GL_STREAM_DRAW);
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, &vertices_[first * 4]);
      glVertexAttribPointer(eng::gl::kPositionSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
      glVertexAttribPointer(eng::gl::kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(8));
      glVertexAttribPointer(eng::gl::kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<void*>(16));
      glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    return calls;
  }

 private:
  struct Vertex {
    float x, y, u, v;
    uint8_t color[4];
  };
  eng::gl::LinkedProgram program_;
  std::vector<Mover> movers_;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0, buffers_[2] = {0, 0};
  GLsizeiptr capacity_ = 0;
};

template <typename Loop>
Timing run(eng::SdlWindow& window, Loop& loop, const Options& options) {
  Timing timing = timingFor(options);
  for (bool more = true; more;) {
    FrameMarks marks;
    const int calls = loop.frame();
    marks.submit();
    more = timing.finishFrame(window, marks, calls);
  }
  return timing;
}

// Both loops in one process, taking turns: `frames` frames of the engine, then as many of the raw loop, `pairs`
// times; each pair's ratio is of the two median frames' CPU. A busy stretch of the shared machine lasts longer
// than a pair, so it slows both halves of the pair alike and leaves the ratio alone.
int runPairs(eng::SdlWindow& window, const Options& options) {
  EngineLoop engine(options.sprites);
  RawLoop raw(options.sprites);
  Options half = options;
  std::vector<double> ratios, engineMs, rawMs;
  for (int pair = 0; pair < options.pairs; ++pair) {
    half.warmup = pair == 0 ? options.warmup : 5;  // a few frames for the other loop's buffers to settle
    const double e = bench::spreadOf(run(window, engine, half).cpuMs).median;
    const double r = bench::spreadOf(run(window, raw, half).cpuMs).median;
    engineMs.push_back(e);
    rawMs.push_back(r);
    ratios.push_back(e / r);
  }
  const bench::Spread spread = bench::spreadOf(ratios);
  std::printf("pairs sprites=%d pairs=%d frames=%d engine_cpu_ms=%.3f raw_cpu_ms=%.3f ratio_median=%.3f "
              "ratio_min=%.3f ratio_max=%.3f gl=%s\n",
              options.sprites, options.pairs, options.frames, bench::spreadOf(engineMs).median,
              bench::spreadOf(rawMs).median, spread.median, *std::min_element(ratios.begin(), ratios.end()),
              spread.max, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return 0;
}

bool parse(int argc, char** argv, Options& options) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto freeRun = std::find(args.begin(), args.end(), "--free-run");
  options.freeRun = freeRun != args.end();
  if (options.freeRun) args.erase(freeRun);
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string& flag = args[i];
    const std::string& value = args[i + 1];
    if (flag == "--mode") options.mode = value;
    else if (flag == "--sprites") options.sprites = std::atoi(value.c_str());
    else if (flag == "--frames") options.frames = std::atoi(value.c_str());
    else if (flag == "--pairs") options.pairs = std::atoi(value.c_str());
    else return false;
  }
  return args.size() % 2 == 0 && options.sprites > 0 && options.frames > 0 &&
         options.pairs > 0 && (options.mode == "engine" || options.mode == "raw" || options.mode == "pairs");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [--mode engine|raw|pairs] [--sprites N] [--frames F] [--pairs P] [--free-run]\n",
                 argv[0]);
    return 2;
  }
  eng::WindowOptions windowOptions;
  windowOptions.width = kWidth;
  windowOptions.height = kHeight;
  windowOptions.vsync = false;
  std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::create(windowOptions);
  if (!window) return 1;
  if (options.mode == "pairs") return runPairs(*window, options);
  Timing t;
  if (options.mode == "engine") {
    EngineLoop loop(options.sprites);
    t = run(*window, loop, options);
  } else {
    RawLoop loop(options.sprites);
    t = run(*window, loop, options);
  }
  if (options.freeRun) {
    const eng::Size drawn = window->getFramebufferSize();
    std::printf("%s sprites=%d sprite=%dx%d framebuffer=%.0fx%.0f free_run frames=%d loop_ms=%.3f main_cpu_ms=%.3f "
                "draw_calls=%d gl=%s\n",
                options.mode.c_str(), options.sprites, kFrameSize, kFrameSize, drawn.width, drawn.height, t.counted,
                t.loopMs, t.mainCpuMs, t.drawCalls, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return 0;
  }
  std::printf("%s sprites=%d frames=%d frame_ms=%.3f cpu_ms=%.3f draw_calls=%d gl=%s\n", options.mode.c_str(),
              options.sprites, options.frames, t.frameMs / options.frames, bench::spreadOf(t.cpuMs).median, t.drawCalls,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return 0;
}
