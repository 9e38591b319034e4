// The OpenGL ES 2.0 renderer: draws the batches, stencils clips, renders into framebuffer objects and
// uploads textures. Create it with the context current; everything runs on the thread owning the context.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/BackdropTracker.h"
#include "engine/render/BatchRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/render/gl/GLShader.h"

namespace eng {

class Texture2D;

class GLRenderer : public BatchRenderer {
 public:
  GLRenderer();
  ~GLRenderer() override;
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // False when the built-in programs did not build (the log says why); such a renderer draws nothing.
  bool isReady() const { return ready_; }

  // The window's framebuffer in pixels; the design resolution (the Director's window size) is fitted
  // into it, letterboxed when the aspect ratios differ.
  void setFramebufferSize(int pixelsWide, int pixelsHigh);
  const Viewport& getViewport() const { return viewport_; }
  void setClearColor(const Color4B& color) { clearColor_ = color; }

  void beginFrame() override;
  void endFrame() override;

  // An uploaded texture (autoreleased) from RGBA pixels, top row first, alpha already premultiplied.
  Texture2D* createTexture(const std::string& path, int pixelsWide, int pixelsHigh, const uint8_t* rgba);
  // Run-time images (rasterised text) through the renderer interface.
  Texture2D* createTexture(int pixelsWide, int pixelsHigh, const uint8_t* rgba) override {
    return createTexture("<run-time image>", pixelsWide, pixelsHigh, rgba);
  }

  Texture2D* createRenderTarget(int pixelsWide, int pixelsHigh) override;
  bool readRenderTarget(Texture2D* target, std::vector<uint8_t>& rgba) override;
  // The window's framebuffer as drawn so far this frame: RGBA, top row first, alpha forced opaque.
  bool readFramebuffer(std::vector<uint8_t>& rgba, int& pixelsWide, int& pixelsHigh);
  bool prepareProgram(ShaderProgram& program) override;
  // Draws one invisible quad with the state at the start of the next frame, into the window (the pixel
  // code depends on the framebuffer's format too). The standard program with a blend only: an opaque
  // quad would show, and a custom program need not take its colour from the vertices.
  void prepareDrawState(const DrawState& state) override;

  // Textures created with pixels (images, run-time text, render targets) since the renderer was made.
  size_t getTextureUploadCount() const { return textureUploads_; }

  // One draw call as handed to GL, for benchmarks that count a frame's work or replay it by hand.
  struct DrawRecord {
    uint32_t framebuffer = 0;
    int viewport[4] = {0, 0, 0, 0};
    const gl::LinkedProgram* program = nullptr;
    const float* matrix = nullptr;  // the program's 4 x 4 projection
    uint32_t texture = 0;
    BlendFunc blend;
    const Vertex2D* vertices = nullptr;
    size_t vertexCount = 0;
    const uint16_t* indices = nullptr;  // null: quads, 0 1 2, 2 1 3 for each four vertices
    size_t indexCount = 0;
    bool stencil = false;  // inside a clip or shaping its mask
  };

  // On by default: a frame's settled first batches are drawn from a picture of them (BackdropTracker).
  void setBackdropPictures(bool enabled);
  // How many of the last frame's batches the picture stood for (0: none was used).
  size_t getBackdropBatchesReused() const { return backdropReused_; }
  // Whether the last frame took a new picture (drawing its batches twice: into the picture, then it).
  bool tookBackdropPicture() const { return backdropTaken_; }

 protected:
  void submitBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                   std::span<const uint16_t> indices) override;
  void onClipBegin(int level, const ClipLevel& clip) override;
  void onClipContent(int level, const ClipLevel& clip) override;
  void onClipEnd(int level, const ClipLevel& clip) override;
  bool onRenderTargetBegin(Texture2D* target, const Color4B* clearColor) override;
  void onRenderTargetEnd() override;
  LeadingPlan planLeadingBatches(const PendingBatch* batches, size_t count) override;
  void onLeadingBatchesDrawn() override;
  // Every draw call, just before it is made (benchmarks; nothing by default).
  virtual void observeDraw(const DrawRecord& draw) {}

 public:
  // GPU objects that textures and programs free when they go; shared with their deleters so a texture
  // released after the renderer (or its context) is gone frees nothing instead of calling into GL.
  struct Resources;

 private:
  struct Target {
    uint32_t framebuffer = 0;
    int width = 0, height = 0;
    Size projection;    // world units across the target
    Viewport viewport;  // where they land in it
    int clipBase = 0;   // clip levels opened before this target began
    Texture2D* texture = nullptr;  // a render target's colour texture; null for the window
  };

  const gl::LinkedProgram* programFor(const DrawState& state, const std::vector<Vertex2D>& vertices);
  void useProgram(const gl::LinkedProgram& program, const float* matrix, uint32_t texture, const BlendFunc& blend);
  void drawVertices(const Vertex2D* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                    bool quads);
  uint64_t frameKey() const;
  LeadingPlan planBackdrop(const PendingBatch* batches, size_t count);
  int pictureMargin() const;
  bool beginBackdropPicture(const BackdropTracker::Decision& decision);
  void drawBackdropPicture(uint32_t texture, float shiftX, float shiftY);
  void bindTarget(const Target& target);
  void noteDrawTarget(uint32_t framebuffer, const Viewport& viewport);
  void drawPreparedStates();
  void applyClipState();
  int relativeLevel(int level) const { return level - targets_.back().clipBase; }

  std::shared_ptr<Resources> resources_;
  gl::LinkedProgram spriteProgram_, alphaTestProgram_, untintedProgram_;
  // One vertex and index buffer per batch of a frame, used again the next frame: refilling a buffer that a
  // draw of this frame still reads would make a software GPU finish that draw first.
  struct StreamBuffers {
    uint32_t vertices = 0, indices = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;  // bytes allocated
  };
  StreamBuffers& nextStreamBuffers();
  static void fillStreamBuffer(uint32_t target, size_t& capacity, const void* data, size_t bytes);

  uint32_t whiteTexture_ = 0;
  std::vector<StreamBuffers> streamBuffers_;
  size_t streamBuffersUsed_ = 0;
  uint32_t quadIndexBuffer_ = 0;  // the indices of a batch's worth of quads, uploaded once
  std::vector<Target> targets_;  // the window first, then nested render targets
  Viewport viewport_;
  int framebufferWidth_ = 0, framebufferHeight_ = 0;
  Color4B clearColor_{0, 0, 0, 255};
  float projection_[16] = {};
  bool ready_ = false;
  BackdropTracker backdrop_;
  bool backdropPicturesOn_ = true;
  // What each picture's batches draw on the window's clear colour (base, extension).
  uint32_t backdropPictures_[2] = {0, 0};
  bool newBase_ = false;  // the picture being taken is a new base
  uint32_t pictureFramebuffer_ = 0;
  // The picture's margin is this fraction of the window's width on every side: more than a jolt of the screen
  // moves it.
  static constexpr int kPictureMarginDivisor = 40;
  int pictureWidth_ = 0, pictureHeight_ = 0, pictureMargin_ = 0;
  size_t backdropReused_ = 0;
  bool backdropTaken_ = false;
  // States to draw once at the next frame's start; held so that their texture outlives the wait.
  struct PreparedState {
    RefPtr<Texture2D> texture;
    BlendFunc blend;
  };
  std::vector<PreparedState> statesToPrepare_;
  size_t textureUploads_ = 0;
  // What the next draw call draws with, for observeDraw.
  DrawRecord drawing_;
};

}  // namespace eng
