// GL ES 2 drawing of batches, stencil clips and framebuffer objects.
#include "engine/render/gl/GLRenderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/GLProgram.h"

namespace eng {

struct GLRenderer::Resources {
  bool alive = true;
  struct Offscreen {
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};  // depth + stencil, or one packed buffer
  };
  std::map<GLuint, Offscreen> offscreen;  // by colour texture
  struct BuiltProgram {
    gl::LinkedProgram linked;
    GLProgram* owner;  // not retained: it removes itself through its deleter
  };
  std::map<GLuint, BuiltProgram> programs;  // custom programs by program object

  void deleteTexture(GLuint texture) {
    if (!alive) return;
    auto it = offscreen.find(texture);
    if (it != offscreen.end()) {
      glDeleteFramebuffers(1, &it->second.framebuffer);
      glDeleteRenderbuffers(2, it->second.renderbuffers);
      offscreen.erase(it);
    }
    glDeleteTextures(1, &texture);
  }
};

namespace {

void orthographic(float width, float height, float* m) {
  std::memset(m, 0, sizeof(float) * 16);
  m[0] = 2 / width;
  m[5] = 2 / height;
  m[10] = -1;
  m[12] = -1;
  m[13] = -1;
  m[15] = 1;
}

void setGLClearColor(const Color4B& c) { glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f); }

bool hasExtension(const char* name) {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions && std::strstr(extensions, name);
}

// Null `rgba` leaves the contents undefined, for something to draw into.
GLuint uploadTexture(int width, int height, const uint8_t* rgba, GLint filter = GL_LINEAR) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return texture;
}

void flipRows(std::vector<uint8_t>& rgba, int width, int height) {
  size_t stride = size_t(width) * 4;
  std::vector<uint8_t> row(stride);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* top = rgba.data() + size_t(y) * stride;
    uint8_t* bottom = rgba.data() + size_t(height - 1 - y) * stride;
    std::memcpy(row.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, row.data(), stride);
  }
}

}  // namespace

GLRenderer::GLRenderer() : resources_(std::make_shared<Resources>()) {
  // A frame's batches and new draw states, with room for the busiest screen so none grows in a frame.
  streamBuffers_.reserve(32);
  statesToPrepare_.reserve(32);
  spriteProgram_ = gl::buildProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
  alphaTestProgram_ = gl::buildProgram("alpha test", shaders::kSpriteVertex, shaders::kAlphaTestFragment);
  untintedProgram_ = gl::buildProgram("untinted sprite", shaders::kSpriteVertex, shaders::kUntintedFragment);
  ready_ = spriteProgram_.program && alphaTestProgram_.program && untintedProgram_.program;
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = uploadTexture(1, 1, white);
  glGenBuffers(1, &quadIndexBuffer_);
  const std::vector<uint16_t>& quads = quadIndices();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(uint16_t)), quads.data(), GL_STATIC_DRAW);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  setFramebufferSize(viewport[2], viewport[3]);
}

GLRenderer::~GLRenderer() {
  for (StreamBuffers& buffers : streamBuffers_) {
    glDeleteBuffers(1, &buffers.vertices);
    glDeleteBuffers(1, &buffers.indices);
  }
  glDeleteBuffers(1, &quadIndexBuffer_);
  glDeleteTextures(1, &whiteTexture_);
  for (uint32_t texture : backdropPictures_) {
    if (texture) glDeleteTextures(1, &texture);
  }
  if (pictureFramebuffer_) glDeleteFramebuffers(1, &pictureFramebuffer_);
  glDeleteProgram(spriteProgram_.program);
  glDeleteProgram(alphaTestProgram_.program);
  glDeleteProgram(untintedProgram_.program);
  // Custom programs and textures belong to their owners; from now on their deleters do nothing. Programs
  // forget their object so that a later renderer builds them again.
  resources_->alive = false;
  auto programs = std::move(resources_->programs);
  for (auto& entry : programs) {
    glDeleteProgram(entry.first);
    entry.second.owner->setBackendHandle(0, nullptr);
  }
}

void GLRenderer::setFramebufferSize(int pixelsWide, int pixelsHigh) {
  framebufferWidth_ = pixelsWide;
  framebufferHeight_ = pixelsHigh;
}

void GLRenderer::beginFrame() {
  BatchRenderer::beginFrame();
  streamBuffersUsed_ = 0;
  backdropReused_ = 0;
  backdropTaken_ = false;
  Size design = Director::shared().getWinSize();
  Size frame{float(framebufferWidth_), float(framebufferHeight_)};
  if (design.width <= 0 || design.height <= 0) design = frame;
  viewport_ = showAllViewport(frame, design);
  targets_.assign(1, Target{0, framebufferWidth_, framebufferHeight_, design, viewport_, 0});
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, framebufferWidth_, framebufferHeight_);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  bindTarget(targets_.back());
  drawPreparedStates();  // they leave no pixel, so they need not wait for the clear (planLeadingBatches)
}

void GLRenderer::prepareDrawState(const DrawState& state) {
  if (!ready_ || state.program || state.blend == BlendFunc::opaque()) return;
  for (const PreparedState& queued : statesToPrepare_) {
    if (queued.texture.get() == state.texture && queued.blend == state.blend) return;
  }
  statesToPrepare_.push_back({RefPtr<Texture2D>(const_cast<Texture2D*>(state.texture)), state.blend});
}

// For the sprite program a quad over the corner unit in colour (0, 0, 0, 0), which every blend leaves as it
// is; for the untinted one, which would show the texture there, a quad of no area (the draw state is readied
// all the same). These draws are not counted among the frame's draw calls.
void GLRenderer::drawPreparedStates() {
  if (statesToPrepare_.empty()) return;
  Vertex2D corner[4], point[4];
  corner[1].x = corner[3].x = corner[2].y = corner[3].y = 1;
  for (Vertex2D& v : corner) v.color = Color4B{0, 0, 0, 0};
  for (const PreparedState& prepared : statesToPrepare_) {
    const Texture2D* texture = prepared.texture.get();
    if (texture && !texture->getBackendHandle()) continue;
    const uint32_t handle = texture ? texture->getBackendHandle() : whiteTexture_;
    useProgram(spriteProgram_, projection_, handle, prepared.blend);
    drawVertices(corner, 4, nullptr, 6, true);
    useProgram(untintedProgram_, projection_, handle, prepared.blend);
    drawVertices(point, 4, nullptr, 6, true);
  }
  statesToPrepare_.clear();
}

// Storage is allocated when a batch outgrows it and rewritten in place otherwise: allocating it anew for
// every batch costs a software GPU fresh pages each frame.
void GLRenderer::fillStreamBuffer(uint32_t target, size_t& capacity, const void* data, size_t bytes) {
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

GLRenderer::StreamBuffers& GLRenderer::nextStreamBuffers() {
  if (streamBuffersUsed_ == streamBuffers_.size()) {
    StreamBuffers fresh;
    glGenBuffers(1, &fresh.vertices);
    glGenBuffers(1, &fresh.indices);
    streamBuffers_.push_back(fresh);
  }
  return streamBuffers_[streamBuffersUsed_++];
}

void GLRenderer::endFrame() {
  BatchRenderer::endFrame();
  glDisable(GL_STENCIL_TEST);
}

void GLRenderer::bindTarget(const Target& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(target.viewport.x, target.viewport.y, target.viewport.width, target.viewport.height);
  orthographic(target.projection.width, target.projection.height, projection_);
  noteDrawTarget(target.framebuffer, target.viewport);
}

void GLRenderer::noteDrawTarget(uint32_t framebuffer, const Viewport& viewport) {
  drawing_.framebuffer = framebuffer;
  drawing_.viewport[0] = viewport.x;
  drawing_.viewport[1] = viewport.y;
  drawing_.viewport[2] = viewport.width;
  drawing_.viewport[3] = viewport.height;
}

Texture2D* GLRenderer::createTexture(const std::string& path, int pixelsWide, int pixelsHigh, const uint8_t* rgba) {
  if (pixelsWide <= 0 || pixelsHigh <= 0 || !rgba) {
    log("GLRenderer: no pixels to upload for '%s'", path.c_str());
    return nullptr;
  }
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (pixelsWide > maxSize || pixelsHigh > maxSize) {
    log("GLRenderer: '%s' is %dx%d, larger than the GPU's %d", path.c_str(), pixelsWide, pixelsHigh, int(maxSize));
    return nullptr;
  }
  Texture2D* texture = Texture2D::create(path, pixelsWide, pixelsHigh);
  if (!texture) return nullptr;
  GLuint id = uploadTexture(pixelsWide, pixelsHigh, rgba);
  ++textureUploads_;
  std::shared_ptr<Resources> resources = resources_;
  texture->setBackendHandle(id, [resources](uint32_t handle) { resources->deleteTexture(handle); });
  return texture;
}

Texture2D* GLRenderer::createRenderTarget(int pixelsWide, int pixelsHigh) {
  std::vector<uint8_t> clear(size_t(pixelsWide) * size_t(pixelsHigh) * 4, 0);
  Texture2D* texture = createTexture("<render target>", pixelsWide, pixelsHigh, clear.data());
  if (!texture) return nullptr;
  Resources::Offscreen offscreen;
  glGenFramebuffers(1, &offscreen.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getBackendHandle(), 0);
  glGenRenderbuffers(2, offscreen.renderbuffers);
  if (hasExtension("GL_OES_packed_depth_stencil")) {
    glBindRenderbuffer(GL_RENDERBUFFER, offscreen.renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, pixelsWide, pixelsHigh);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, offscreen.renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, offscreen.renderbuffers[0]);
  } else {
    glBindRenderbuffer(GL_RENDERBUFFER, offscreen.renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, pixelsWide, pixelsHigh);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, offscreen.renderbuffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, offscreen.renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, pixelsWide, pixelsHigh);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, offscreen.renderbuffers[1]);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  resources_->offscreen[texture->getBackendHandle()] = offscreen;
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.empty() ? 0 : targets_.back().framebuffer);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log("GLRenderer: a %dx%d render target is incomplete (status 0x%x)", pixelsWide, pixelsHigh, unsigned(status));
    return nullptr;  // the autorelease pool frees the texture and its framebuffer
  }
  return texture;
}

bool GLRenderer::onRenderTargetBegin(Texture2D* target, const Color4B* clearColor) {
  auto it = resources_->offscreen.find(target->getBackendHandle());
  if (it == resources_->offscreen.end()) {
    log("GLRenderer: '%s' is not a render target", target->getPath().c_str());
    return false;
  }
  if (targets_.empty()) targets_.push_back(Target{0, framebufferWidth_, framebufferHeight_,
                                                  Size(float(framebufferWidth_), float(framebufferHeight_)),
                                                  Viewport{0, 0, framebufferWidth_, framebufferHeight_}, 0});
  int w = target->getPixelsWide(), h = target->getPixelsHigh();
  targets_.push_back(
      Target{it->second.framebuffer, w, h, Size(float(w), float(h)), Viewport{0, 0, w, h}, clipDepth(), target});
  bindTarget(targets_.back());
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  GLbitfield mask = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  if (clearColor) {
    setGLClearColor(*clearColor);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  glClearStencil(0);
  glClear(mask);
  return true;
}

void GLRenderer::onRenderTargetEnd() {
  if (targets_.size() <= 1) return;
  if (targets_.back().texture) targets_.back().texture->noteContentChanged();
  targets_.pop_back();
  bindTarget(targets_.back());
  applyClipState();
}

bool GLRenderer::readRenderTarget(Texture2D* target, std::vector<uint8_t>& rgba) {
  if (!target) return false;
  auto it = resources_->offscreen.find(target->getBackendHandle());
  if (it == resources_->offscreen.end()) return false;
  flush();
  int w = target->getPixelsWide(), h = target->getPixelsHigh();
  rgba.assign(size_t(w) * size_t(h) * 4, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.empty() ? 0 : targets_.back().framebuffer);
  flipRows(rgba, w, h);
  return true;
}

bool GLRenderer::readFramebuffer(std::vector<uint8_t>& rgba, int& pixelsWide, int& pixelsHigh) {
  flush();
  pixelsWide = framebufferWidth_;
  pixelsHigh = framebufferHeight_;
  if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
  rgba.assign(size_t(pixelsWide) * size_t(pixelsHigh) * 4, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelsWide, pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.empty() ? 0 : targets_.back().framebuffer);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  flipRows(rgba, pixelsWide, pixelsHigh);
  return true;
}

bool GLRenderer::prepareProgram(ShaderProgram& shaderProgram) {
  auto& program = static_cast<GLProgram&>(shaderProgram);
  if (program.getBackendHandle()) return true;
  if (program.hasBuildFailed()) return false;
  gl::LinkedProgram linked = gl::buildProgram(program.getName(), program.getVertexSource(), program.getFragmentSource());
  if (!linked.program) {
    program.setBuildFailed(true);
    return false;
  }
  resources_->programs[linked.program] = Resources::BuiltProgram{linked, &program};
  std::shared_ptr<Resources> resources = resources_;
  program.setBackendHandle(linked.program, [resources](uint32_t handle) {
    if (!resources->alive) return;
    resources->programs.erase(handle);
    glDeleteProgram(handle);
  });
  return true;
}

// Custom programs are built on first use; one that fails draws with the standard program instead. A batch
// whose every vertex is white draws the same pixels without the multiply by its colour, and faster.
const gl::LinkedProgram* GLRenderer::programFor(const DrawState& state, const std::vector<Vertex2D>& vertices) {
  if (isDrawingStencil() && clips().back().alphaThreshold < 1) return &alphaTestProgram_;
  if (!state.program) {
    const bool untinted =
        std::all_of(vertices.begin(), vertices.end(), [](const Vertex2D& v) { return v.color == Color4B{}; });
    return untinted ? &untintedProgram_ : &spriteProgram_;
  }
  auto& program = const_cast<GLProgram&>(static_cast<const GLProgram&>(*state.program));
  if (!prepareProgram(program)) return &spriteProgram_;
  auto it = resources_->programs.find(program.getBackendHandle());
  return it == resources_->programs.end() ? &spriteProgram_ : &it->second.linked;
}

void GLRenderer::submitBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                             std::span<const uint16_t> indices) {
  // A texture that never reached this GPU (a headless record) has nothing to show.
  if (!ready_ || (state.texture && !state.texture->getBackendHandle())) return;
  const gl::LinkedProgram* program = programFor(state, vertices);
  useProgram(*program, projection_, state.texture ? state.texture->getBackendHandle() : whiteTexture_, state.blend);
  if (program->alphaThreshold >= 0) glUniform1f(program->alphaThreshold, clips().back().alphaThreshold);
  drawVertices(vertices.data(), vertices.size(), indices.data(), indices.size(), batchIsQuads());
}

void GLRenderer::useProgram(const gl::LinkedProgram& program, const float* matrix, uint32_t texture,
                            const BlendFunc& blend) {
  drawing_.program = &program;
  drawing_.matrix = matrix;
  drawing_.texture = texture;
  drawing_.blend = blend;
  glUseProgram(program.program);
  glUniformMatrix4fv(program.mvpMatrix, 1, GL_FALSE, matrix);
  glUniform1i(program.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Opaque drawing replaces what is there, so it skips reading the framebuffer back.
  if (blend == BlendFunc::opaque()) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(blend.src, blend.dst);
  }
}

// Quads take their indices from the buffer made once for them.
void GLRenderer::drawVertices(const Vertex2D* vertices, size_t vertexCount, const uint16_t* indices,
                              size_t indexCount, bool quads) {
  drawing_.vertices = vertices;
  drawing_.vertexCount = vertexCount;
  drawing_.indices = quads ? nullptr : indices;
  drawing_.indexCount = indexCount;
  drawing_.stencil = !targets_.empty() && clipDepth() > targets_.back().clipBase;
  observeDraw(drawing_);
  StreamBuffers& buffers = nextStreamBuffers();
  glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
  fillStreamBuffer(GL_ARRAY_BUFFER, buffers.vertexCapacity, vertices, vertexCount * sizeof(Vertex2D));
  if (quads) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  } else {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    fillStreamBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexCapacity, indices, indexCount * sizeof(uint16_t));
  }
  glEnableVertexAttribArray(gl::kPositionSlot);
  glEnableVertexAttribArray(gl::kTexCoordSlot);
  glEnableVertexAttribArray(gl::kColorSlot);
  const auto stride = GLsizei(sizeof(Vertex2D));
  glVertexAttribPointer(gl::kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, x)));
  glVertexAttribPointer(gl::kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, u)));
  glVertexAttribPointer(gl::kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, nullptr);
}

// --- backdrop pictures ----------------------------------------------------------------------------------

void GLRenderer::setBackdropPictures(bool enabled) {
  backdropPicturesOn_ = enabled;
  backdrop_.forget();
}

// What every pixel of the window's frame depends on besides its batches.
uint64_t GLRenderer::frameKey() const {
  uint64_t key = BackdropTracker::combine(0, uint64_t(framebufferWidth_) << 32 | uint32_t(framebufferHeight_));
  key = BackdropTracker::combine(key, uint64_t(uint32_t(viewport_.x)) << 32 | uint32_t(viewport_.y));
  key = BackdropTracker::combine(key, uint64_t(uint32_t(viewport_.width)) << 32 | uint32_t(viewport_.height));
  const Size& design = targets_.front().projection;  // the same vertices land elsewhere under another one
  uint32_t designBits[2];
  std::memcpy(designBits, &design, sizeof designBits);
  key = BackdropTracker::combine(key, uint64_t(designBits[0]) << 32 | designBits[1]);
  return BackdropTracker::combine(key, uint64_t(clearColor_.r) << 24 | uint64_t(clearColor_.g) << 16 |
                                           uint64_t(clearColor_.b) << 8 | clearColor_.a);
}

// The window is cleared here, at the frame's first flush, with the window bound, rather than as the frame
// begins: a picture, reused or being taken, is drawn opaque over the whole window, and clearing it first would
// fill every pixel twice (up to a fifth of a quiet game frame's work for the software GPU). Colour only:
// nothing tests depth, and each clip clears its own stencil bit as it begins (onClipBegin); clearing the
// window's depth and stencil as well cost the software GPU about a millisecond of its threads' time a frame.
BatchRenderer::LeadingPlan GLRenderer::planLeadingBatches(const PendingBatch* batches, size_t count) {
  const LeadingPlan plan = planBackdrop(batches, count);
  if (plan.skip == 0 && plan.notifyAfter == 0) {
    setGLClearColor(clearColor_);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  return plan;
}

BatchRenderer::LeadingPlan GLRenderer::planBackdrop(const PendingBatch* batches, size_t count) {
  if (!ready_ || !backdropPicturesOn_ || targets_.size() != 1 || count == 0) return {};
  BackdropTracker::Batches leading;
  leading.count = count;
  for (size_t i = 0; i < count; ++i) leading.vertexCount += batches[i].vertices.size();
  const uint64_t key = frameKey();
  const auto withFrameKey = [key](size_t i, uint64_t hash) {
    return i == 0 ? BackdropTracker::combine(hash, key) : hash;
  };
  leading.samplesOf = [&](size_t i) {
    const PendingBatch& batch = batches[i];
    return withFrameKey(i, BackdropTracker::sampleBatch(batch.state, batch.vertices, batch.drawnIndices()));
  };
  leading.hashOf = [&](size_t i) {
    const PendingBatch& batch = batches[i];
    return withFrameKey(i, BackdropTracker::hashBatch(batch.state, batch.vertices, batch.drawnIndices(), batch.quads));
  };
  leading.areaOf = [&](size_t i) {
    return BackdropTracker::coveredArea(batches[i].vertices, batches[i].drawnIndices());
  };
  leading.verticesOf = [&](size_t i) -> const std::vector<Vertex2D>& { return batches[i].vertices; };
  leading.stateOf = [&](size_t i) {
    const PendingBatch& batch = batches[i];
    return withFrameKey(i, BackdropTracker::hashState(batch.state, batch.drawnIndices(), batch.quads));
  };
  const Size& screen = targets_.front().projection;
  const int margin = pictureMargin();
  leading.maxShiftX = float(margin) * screen.width / float(viewport_.width);
  leading.maxShiftY = float(margin) * screen.height / float(viewport_.height);
  const BackdropTracker::Decision decision = backdrop_.decide(leading, double(screen.width) * double(screen.height));
  if (decision.capture > 0) {
    if (!beginBackdropPicture(decision)) return {};
    newBase_ = decision.captureLevel == BackdropTracker::kBase;
  } else if (decision.reuse > 0) {
    drawBackdropPicture(backdropPictures_[decision.level], decision.shiftX * float(viewport_.width) / screen.width,
                        decision.shiftY * float(viewport_.height) / screen.height);
  }
  backdropReused_ = decision.reuse;
  return {decision.reuse, decision.capture};
}

// A picture's batches are drawn into a render target rather than into the window, on the window's clear
// colour and through the window's viewport, and that target is drawn into the window: the window gets the
// pixels it would have had (8-bit colour both), with no read back from the window. The extension's texture is
// always the target: an extension is taken over the base's picture, and a new base drops the extension, the
// two textures then swapping roles, so no pixel is copied. A picture is sampled only in the frames after its
// capture and is no longer attached to a framebuffer then, so the software GPU has no drawing into it in
// flight to finish first.
//
// When the viewport fills the window a picture reaches `pictureMargin()` pixels past each edge, with what the
// batches draw there (a background made larger than the window for a jolt of the screen), so that drawn
// shifted by up to that much it still covers the whole window.
int GLRenderer::pictureMargin() const {
  const bool filled = viewport_.x == 0 && viewport_.y == 0 && viewport_.width == framebufferWidth_ &&
                      viewport_.height == framebufferHeight_;
  return filled ? (framebufferWidth_ + kPictureMarginDivisor - 1) / kPictureMarginDivisor : 0;
}

// A picture taken over one that holds starts as a copy of it, texel for texel, and has only the batches
// past it drawn into it.
bool GLRenderer::beginBackdropPicture(const BackdropTracker::Decision& decision) {
  const int margin = pictureMargin();
  const int width = framebufferWidth_ + 2 * margin, height = framebufferHeight_ + 2 * margin;
  uint32_t& target = backdropPictures_[BackdropTracker::kExtension];
  if (!target || pictureWidth_ != width || pictureHeight_ != height) {
    if (decision.reuse > 0) return false;  // what it would start from is the wrong size
    for (uint32_t& texture : backdropPictures_) {
      if (texture) glDeleteTextures(1, &texture);
      texture = uploadTexture(width, height, nullptr, GL_NEAREST);
    }
    backdrop_.forgetPictures();  // their textures are gone
    if (!pictureFramebuffer_) glGenFramebuffers(1, &pictureFramebuffer_);
    pictureWidth_ = width;
    pictureHeight_ = height;
    pictureMargin_ = margin;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log("GLRenderer: no framebuffer for backdrop pictures here; every batch is drawn every frame");
    backdropPicturesOn_ = false;
    bindTarget(targets_.back());
    return false;
  }
  glViewport(0, 0, width, height);
  if (decision.reuse > 0) {
    const Color4B white{255, 255, 255, 255};
    const float w = float(width), h = float(height);
    const Vertex2D corners[4] = {{0, 0, 0, 0, white}, {w, 0, 1, 0, white}, {0, h, 0, 1, white}, {w, h, 1, 1, white}};
    float pixels[16];
    orthographic(w, h, pixels);
    noteDrawTarget(pictureFramebuffer_, Viewport{0, 0, width, height});
    useProgram(untintedProgram_, pixels, backdropPictures_[decision.level], BlendFunc::opaque());
    drawVertices(corners, 4, nullptr, 6, true);
  } else {
    setGLClearColor(clearColor_);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const Viewport capture{viewport_.x, viewport_.y, viewport_.width + 2 * margin, viewport_.height + 2 * margin};
  glViewport(capture.x, capture.y, capture.width, capture.height);
  noteDrawTarget(pictureFramebuffer_, capture);
  if (margin > 0) {
    // The design area with the margin around it, in design units, across the larger viewport.
    const Size& design = targets_.front().projection;
    const float marginX = float(margin) * design.width / float(viewport_.width);
    const float marginY = float(margin) * design.height / float(viewport_.height);
    orthographic(design.width + 2 * marginX, design.height + 2 * marginY, projection_);
    projection_[12] += projection_[0] * marginX;
    projection_[13] += projection_[5] * marginY;
  }
  return true;
}

void GLRenderer::onLeadingBatchesDrawn() {
  glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  bindTarget(targets_.back());
  drawBackdropPicture(backdropPictures_[BackdropTracker::kExtension], 0, 0);
  if (newBase_) std::swap(backdropPictures_[BackdropTracker::kBase], backdropPictures_[BackdropTracker::kExtension]);
  backdrop_.captured();
  backdropTaken_ = true;
}

// Nearest sampling, one texel to a pixel, no blending, no colour: exactly the picture's pixels, moved by
// (shiftX, shiftY) pixels. The quad is the window's, the picture's margin cut off by its texture coordinates.
void GLRenderer::drawBackdropPicture(uint32_t texture, float shiftX, float shiftY) {
  const float w = float(framebufferWidth_), h = float(framebufferHeight_);
  const float pictureW = float(pictureWidth_), pictureH = float(pictureHeight_);
  const float u0 = (float(pictureMargin_) - shiftX) / pictureW, v0 = (float(pictureMargin_) - shiftY) / pictureH;
  const float u1 = u0 + w / pictureW, v1 = v0 + h / pictureH;
  const Color4B white{255, 255, 255, 255};
  const Vertex2D corners[4] = {{0, 0, u0, v0, white}, {w, 0, u1, v0, white}, {0, h, u0, v1, white}, {w, h, u1, v1, white}};
  float pixels[16];
  orthographic(w, h, pixels);
  glViewport(0, 0, framebufferWidth_, framebufferHeight_);
  noteDrawTarget(0, Viewport{0, 0, framebufferWidth_, framebufferHeight_});
  useProgram(untintedProgram_, pixels, texture, BlendFunc::opaque());
  drawVertices(corners, 4, nullptr, 6, true);
  bindTarget(targets_.back());
}

// Each clip level owns one stencil bit, set where drawing is allowed (inverted clips start all set and
// clear their shape). Content must pass its own bit and every outer one.
void GLRenderer::onClipBegin(int level, const ClipLevel& clip) {
  GLuint bit = 1u << relativeLevel(level);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(bit);
  glClearStencil(clip.inverted ? 0xFF : 0);
  glClear(GL_STENCIL_BUFFER_BIT);
  applyClipState();
}

void GLRenderer::onClipContent(int, const ClipLevel&) { applyClipState(); }

void GLRenderer::onClipEnd(int, const ClipLevel&) { applyClipState(); }

void GLRenderer::applyClipState() {
  int base = targets_.empty() ? 0 : targets_.back().clipBase;
  int depth = clipDepth() - base;
  if (depth <= 0) {
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return;
  }
  const ClipLevel& top = clips().back();
  glEnable(GL_STENCIL_TEST);
  GLuint bit = 1u << (depth - 1);
  if (top.drawingStencil) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(bit);
    glStencilFunc(GL_NEVER, top.inverted ? 0 : bit, bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
  } else {
    GLuint mask = bit | (bit - 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, mask, mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  }
}

}  // namespace eng
