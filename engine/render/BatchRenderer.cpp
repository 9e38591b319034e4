// Batching: merge consecutive draws of equal state, flush on every state or pass change.
#include "engine/render/BatchRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteQuad.h"

namespace eng {

namespace {
// Turns draws into world-space vertices and collects them in pending batches until a flush hands
// them to the backend in order. Draws go through append, which sends those crossing a geometry
// clip to be cut first; appendUnclipped then adds the vertices to whichever batch batchFor picks.
// Stencil clip and render target changes flush before they alter any state, so queued draws still
// go out under the state they were issued in. beginFrame must come before a frame's draws and
// endFrame after them, as endFrame submits what is left.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

// Built once, on first use, and shared by every batch made only of quads. It covers a full batch:
// 65536 / 4 * 6 = 98304 indices, the last quad starting at vertex 65532 and ending at 65535, the
// highest value 16 bits hold.
const std::vector<uint16_t>& BatchRenderer::quadIndices() {
  static const std::vector<uint16_t> indices = [] {
    std::vector<uint16_t> all;
    all.reserve(kMaxBatchVertices / 4 * 6);
    // The counter is wider than the indices: a 16-bit one would wrap to 0 before reaching 65536
    // and the loop would never end.
    for (size_t base = 0; base < kMaxBatchVertices; base += 4) {
      for (uint16_t corner : kQuadIndices) all.push_back(uint16_t(base + corner));
    }
    return all;
  }();
  return indices;
}

void BatchRenderer::beginFrame() {
  for (size_t i = 0; i < pendingCount_; ++i) {
    pending_[i].vertices.clear();
    pending_[i].indices.clear();
  }
  // Only the count is reset; the slots stay in pending_ with their vectors' capacity, ready for
  // batchFor to hand out again.
  pendingCount_ = 0;
  drawCalls_ = 0;
  leadingFlush_ = true;
  if (!clips_.empty()) {
    log("BatchRenderer: %zu clip(s) left open by the previous frame were dropped", clips_.size());
    clips_.clear();
  }
  if (!geometryClips_.empty() || ignoredGeometryClips_ > 0) {
    log("BatchRenderer: geometry clip(s) left open by the previous frame were dropped");
    geometryClips_.clear();
    ignoredGeometryClips_ = 0;
  }
}

void BatchRenderer::endFrame() { flush(); }

void BatchRenderer::drawSprite(const Sprite& sprite, const AffineTransform& transform) {
  // Noted before the early returns, so a sprite that adds no vertices still counts as drawn.
  noteDrawn(&sprite);
  const Texture2D* texture = sprite.getTexture();
  LocalQuad quad;
  if (!texture || !spriteQuad(sprite, quad)) return;
  Color4B color = premultipliedColor(sprite.getDisplayedColor(), sprite.getDisplayedOpacity());
  DrawState state{texture, sprite.getShaderProgram(), sprite.getBlendFunc()};
  if (leavesNoTrace(state, color)) return;
  Vertex2D vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = makeVertex(transform, quad.position[i], quad.texCoord[i], color);
  // Indices go along even for a quad, because cutting at a geometry clip works on indexed
  // triangles.
  append(state, vertices, 4, kQuadIndices, 6, true);
}

// A sprite faded out entirely (a twinkle between two flashes) multiplies its texture by zero: with the standard
// program and a blend that keeps what lies below for zero, it changes no pixel, so it costs no drawing. A mask
// being taken is drawn regardless: its shape counts, not its colour.
bool BatchRenderer::leavesNoTrace(const DrawState& state, const Color4B& premultiplied) const {
  const bool keepsBelow = state.blend.dst == 0x0303 /* ONE_MINUS_SRC_ALPHA */ || state.blend.dst == 1 /* ONE */;
  return premultiplied.r == 0 && premultiplied.g == 0 && premultiplied.b == 0 && premultiplied.a == 0 &&
         !state.program && keepsBelow && !isDrawingStencil();
}

void BatchRenderer::drawColorRect(const Node& node, const Size& size, const Color4B& color,
                                  const AffineTransform& transform) {
  noteDrawn(&node);
  if (size.width <= 0 || size.height <= 0) return;
  Color4B premultiplied = premultipliedColor(Color3B{color.r, color.g, color.b}, color.a);
  // Row by row, the corner order kQuadIndices expects: triangles 0 1 2 and 2 1 3 share the
  // diagonal from 1 to 2.
  const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
  Vertex2D vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = makeVertex(transform, corners[i], Vec2(), premultiplied);
  append(DrawState{}, vertices, 4, kQuadIndices, 6, true);
}

void BatchRenderer::drawTriangles(const Node& node, const DrawState& state, const Vertex2D* vertices,
                                  size_t vertexCount, const uint16_t* indices, size_t indexCount) {
  noteDrawn(&node);
  if (vertexCount == 0 || indexCount < 3) return;
  if (vertexCount > kMaxBatchVertices) {
    log("BatchRenderer: %zu vertices in one draw are more than a batch holds; not drawn", vertexCount);
    return;
  }
  // Checked before anything is queued, so one bad index drops the whole draw. Once shifted by the
  // batch's base, it would point at another draw's vertices or past the end.
  for (size_t i = 0; i < indexCount; ++i) {
    if (indices[i] >= vertexCount) {
      log("BatchRenderer: index %u out of range (%zu vertices); not drawn", unsigned(indices[i]), vertexCount);
      return;
    }
  }
  // An incomplete last triangle is cut off: 8 indices become 6.
  append(state, vertices, vertexCount, indices, indexCount - indexCount % 3, false);
}

void BatchRenderer::drawQuads(const Node& node, const DrawState& state, const Vertex2D* vertices, size_t quadCount) {
  noteDrawn(&node);
  if (!geometryClips_.empty()) {
    // One quad at a time, so those wholly inside the clips keep the cheap quad path and only those
    // crossing an edge are cut.
    for (size_t q = 0; q < quadCount; ++q) append(state, vertices + q * 4, 4, kQuadIndices, 6, true);
    return;
  }
  // A batch of quads at most: an emitter is capped well below, so this only guards the index range.
  for (size_t first = 0; first < quadCount; first += kMaxBatchVertices / 4) {
    const size_t count = std::min(quadCount - first, kMaxBatchVertices / 4);
    appendUnclipped(state, vertices + first * 4, count * 4, nullptr, count * 6, true);
  }
}

void BatchRenderer::append(const DrawState& state, const Vertex2D* vertices, size_t vertexCount,
                           const uint16_t* indices, size_t indexCount, bool quads) {
  // The clip quads are convex, so a triangle with all its corners inside lies inside entirely and
  // needs no cutting.
  if (geometryClips_.empty() || insideGeometryClips(vertices, vertexCount)) {
    appendUnclipped(state, vertices, vertexCount, indices, indexCount, quads);
  } else {
    appendClipped(state, vertices, indices, indexCount);
  }
}

BatchRenderer::Bounds BatchRenderer::boundsOf(const Vertex2D* vertices, size_t count) {
  // Starts from the first vertex, so count must be at least 1; callers return or skip the call
  // when there is nothing to draw.
  Bounds b{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (size_t i = 1; i < count; ++i) {
    b.minX = std::min(b.minX, vertices[i].x), b.maxX = std::max(b.maxX, vertices[i].x);
    b.minY = std::min(b.minY, vertices[i].y), b.maxY = std::max(b.maxY, vertices[i].y);
  }
  return b;
}

// Null `indices`: the vertices are quads, indexCount / 6 of them.
void BatchRenderer::appendUnclipped(const DrawState& state, const Vertex2D* vertices, size_t vertexCount,
                                    const uint16_t* indices, size_t indexCount, bool quads) {
  const Bounds bounds = boundsOf(vertices, vertexCount);
  PendingBatch& batch = batchFor(state, bounds, vertexCount);
  // Empty means batchFor opened a fresh slot, whose bounds are still those of its last use and
  // must be replaced, not widened.
  if (batch.vertices.empty()) {
    batch.bounds = bounds;
  } else {
    batch.bounds = Bounds{std::min(batch.bounds.minX, bounds.minX), std::min(batch.bounds.minY, bounds.minY),
                          std::max(batch.bounds.maxX, bounds.maxX), std::max(batch.bounds.maxY, bounds.maxY)};
  }
  // Taken before the insert, as the new vertices' offset. It fits 16 bits because batchFor leaves
  // room for at least one more vertex.
  auto base = uint16_t(batch.vertices.size());
  batch.vertices.insert(batch.vertices.end(), vertices, vertices + vertexCount);
  if (batch.quads && quads) return;
  if (batch.quads) {  // the first triangles of a batch of quads: the quads' indices become its own
    // Covers only the quads already there: with 8 earlier vertices, 8 / 4 * 6 = 12 indices. A
    // fresh batch has base 0 and copies none.
    batch.indices.assign(quadIndices().begin(), quadIndices().begin() + base / 4 * 6);
    batch.quads = false;
  }
  // Grown once per draw and written in place.
  const size_t first = batch.indices.size();
  batch.indices.resize(first + indexCount);
  uint16_t* out = batch.indices.data() + first;
  // Quads from drawQuads joining a batch that already has its own indices: these are spelled out
  // here, four vertices further for each quad.
  if (!indices) {
    for (size_t q = 0; q < indexCount / 6; ++q, base = uint16_t(base + 4)) {
      for (uint16_t index : kQuadIndices) *out++ = uint16_t(base + index);
    }
    return;
  }
  for (size_t i = 0; i < indexCount; ++i) out[i] = uint16_t(base + indices[i]);
}

// Looks back a few batches at most: far enough for a screen's interleaved pages, cheap per draw.
BatchRenderer::PendingBatch& BatchRenderer::batchFor(const DrawState& state, const Bounds& bounds,
                                                     size_t vertexCount) {
  constexpr size_t kLookBack = 24;
  // Newest first: with 30 batches pending, it looks at 29 down to 6.
  for (size_t k = pendingCount_; k-- > 0 && pendingCount_ - k <= kLookBack;) {
    PendingBatch& batch = pending_[k];
    // Tested before the overlap: a draw may touch the batch it joins, since its triangles come
    // after those already there.
    if (batch.state == state && batch.vertices.size() + vertexCount <= kMaxBatchVertices) return batch;
    // Joining anything older would put this draw beneath a batch it may overlap. A matching batch
    // that is too full also stops the search here if touched.
    if (batch.bounds.touches(bounds)) break;
  }
  if (pendingCount_ == pending_.size()) {
    // Room for a busy frame's batch at once: growing a slot step by step costs a move's frames allocations.
    constexpr size_t kFreshBatchVertices = 1024;
    pending_.emplace_back();
    pending_.back().vertices.reserve(kFreshBatchVertices);
  }
  // The slot's vectors were emptied by flush or beginFrame. The returned reference holds only
  // until the next call, which may grow pending_.
  PendingBatch& fresh = pending_[pendingCount_++];
  fresh.state = state;
  fresh.quads = true;
  return fresh;
}

void BatchRenderer::flush() {
  LeadingPlan plan;
  // Planned only for the frame's first flush, and only if no stencil clip is open; otherwise the
  // plan stays at zero and every batch is submitted.
  if (leadingFlush_ && clips_.empty()) plan = planLeadingBatches(pending_.data(), pendingCount_);
  leadingFlush_ = false;
  // The skipped batches count as one draw call together: with 5 non-empty batches and skip 2, the
  // total is 1 + 3 = 4.
  if (plan.skip > 0) ++drawCalls_;
  for (size_t i = 0; i < pendingCount_; ++i) {
    PendingBatch& batch = pending_[i];
    if (i >= plan.skip && !batch.vertices.empty()) {
      submittingQuads_ = batch.quads;
      submitBatch(batch.state, batch.vertices, batch.drawnIndices());
      ++drawCalls_;
    }
    batch.vertices.clear();
    batch.indices.clear();
    // Counts skipped batches too; a notifyAfter of 0 never matches.
    if (i + 1 == plan.notifyAfter) onLeadingBatchesDrawn();
  }
  pendingCount_ = 0;
  submittingQuads_ = true;
}

void BatchRenderer::beginClip(float alphaThreshold, bool inverted) {
  flush();
  bool active = clips_.size() < size_t(kMaxClipDepth);
  if (!active && !warnedClipDepth_) {
    log("BatchRenderer: clips nested deeper than %d draw their content unclipped", kMaxClipDepth);
    warnedClipDepth_ = true;
  }
  // Pushed even when inactive, so each endClip still pops its own level.
  clips_.push_back(ClipLevel{alphaThreshold, inverted, true, active});
  if (active) onClipBegin(clipDepth() - 1, clips_.back());
}

void BatchRenderer::beginClipContent() {
  if (clips_.empty() || !clips_.back().drawingStencil) {
    log("BatchRenderer: beginClipContent without a clip taking its mask; ignored");
    return;
  }
  // Submits the mask's shapes while drawingStencil is still true; flipping it first would show
  // them as content.
  flush();
  clips_.back().drawingStencil = false;
  if (clips_.back().active) onClipContent(clipDepth() - 1, clips_.back());
}

void BatchRenderer::endClip() {
  if (clips_.empty()) {
    log("BatchRenderer: endClip without a clip; ignored");
    return;
  }
  // The clip must still be on the stack while its content is submitted.
  flush();
  ClipLevel clip = clips_.back();
  clips_.pop_back();
  // After the pop, clipDepth() equals the index of the level just removed, matching the one
  // onClipBegin was given.
  if (clip.active) onClipEnd(clipDepth(), clip);
}

bool BatchRenderer::beginRenderTarget(Texture2D* target, const Color4B* clearColor) {
  // Draws queued so far belong to the previous target, so they go out before the switch.
  flush();
  return target && onRenderTargetBegin(target, clearColor);
}

void BatchRenderer::endRenderTarget() {
  flush();
  onRenderTargetEnd();
}

}  // namespace eng
