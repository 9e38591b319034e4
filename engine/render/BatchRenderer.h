// The backend-independent half of drawing: nodes become world-space triangles, and triangles that share
// texture, program and blend are merged into one batch, i.e. one draw call: consecutive ones, and a later
// one too when nothing drawn in between touches its area (the pixels cannot tell). A backend only says how
// a batch, a clip step or a render target is carried out.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Renderer.h"

namespace eng {

class BatchRenderer : public Renderer {
 public:
  // Stencil bits available for nested clipping; deeper clips draw their content unclipped (logged once).
  static constexpr int kMaxClipDepth = 8;
  // A batch's indices are 16 bits wide.
  static constexpr size_t kMaxBatchVertices = size_t(1) << 16;
  // The indices of a batch's worth of quads: 0 1 2, 2 1 3 for each four vertices.
  static const std::vector<uint16_t>& quadIndices();

  void beginFrame() override;
  void endFrame() override;
  void drawSprite(const Sprite& sprite, const AffineTransform& transform) override;
  void drawColorRect(const Node& node, const Size& size, const Color4B& color,
                     const AffineTransform& transform) override;
  void drawTriangles(const Node& node, const DrawState& state, const Vertex2D* vertices, size_t vertexCount,
                     const uint16_t* indices, size_t indexCount) override;
  void drawQuads(const Node& node, const DrawState& state, const Vertex2D* vertices, size_t quadCount) override;
  int getDrawCallCount() const override { return drawCalls_; }

  void beginClip(float alphaThreshold, bool inverted) override;
  void beginClipContent() override;
  void endClip() override;
  void beginGeometryClip(const Vec2 (&corners)[4]) override;
  void endGeometryClip() override;
  bool beginRenderTarget(Texture2D* target, const Color4B* clearColor) override;
  void endRenderTarget() override;

  // Hands the pending batch to the backend now (before reading pixels, switching targets...).
  void flush();

  // How deep in clips the next draw is, and whether it shapes a mask rather than showing.
  int clipDepth() const { return int(clips_.size()); }
  bool isDrawingStencil() const { return !clips_.empty() && clips_.back().drawingStencil; }

 protected:
  struct ClipLevel {
    float alphaThreshold;
    bool inverted;
    bool drawingStencil;
    bool active;  // false past kMaxClipDepth: no stencil bit left
  };

  // One batch: every triangle that shares `state`. Called only with at least one triangle. While
  // batchIsQuads() the indices are those of quads (0 1 2, 2 1 3 for each four vertices), which a backend
  // may take from a buffer of its own instead.
  virtual void submitBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                           std::span<const uint16_t> indices) = 0;
  // The clip at `level` (0 = outermost) starts taking its mask, starts showing content, or ends.
  virtual void onClipBegin(int level, const ClipLevel& clip) {}
  virtual void onClipContent(int level, const ClipLevel& clip) {}
  virtual void onClipEnd(int level, const ClipLevel& clip) {}
  virtual bool onRenderTargetBegin(Texture2D* target, const Color4B* clearColor) { return false; }
  virtual void onRenderTargetEnd() {}

  const std::vector<ClipLevel>& clips() const { return clips_; }
  bool batchIsQuads() const { return submittingQuads_; }

  // A batch waiting for the next flush. A draw joins the latest one of its state that no later batch's area
  // touches, so draws that cannot overlap need not split batches; where they may overlap, draw order is kept.
  struct Bounds {
    float minX, minY, maxX, maxY;
    bool touches(const Bounds& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
  };
  struct PendingBatch {
    DrawState state;
    std::vector<Vertex2D> vertices;
    // Written only once the batch is not all quads: sprites and particles, most of every frame, need none
    // of their own.
    std::vector<uint16_t> indices;
    Bounds bounds;
    bool quads = true;
    std::span<const uint16_t> drawnIndices() const {
      if (!quads) return indices;
      return {quadIndices().data(), vertices.size() / 4 * 6};
    }
  };

  // The first flush of a frame holds the frame's first batches, drawn on the window outside any clip. The
  // backend may draw the first `skip` of them at once some cheaper way (one draw call), and asks to hear
  // when the first `notifyAfter` have been submitted.
  struct LeadingPlan {
    size_t skip = 0, notifyAfter = 0;
  };
  virtual LeadingPlan planLeadingBatches(const PendingBatch* batches, size_t count) { return {}; }
  virtual void onLeadingBatchesDrawn() {}

 private:
  bool leavesNoTrace(const DrawState& state, const Color4B& premultiplied) const;
  void append(const DrawState& state, const Vertex2D* vertices, size_t vertexCount, const uint16_t* indices,
              size_t indexCount, bool quads);
  void appendUnclipped(const DrawState& state, const Vertex2D* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, bool quads);
  bool insideGeometryClips(const Vertex2D* vertices, size_t vertexCount) const;
  void appendClipped(const DrawState& state, const Vertex2D* vertices, const uint16_t* indices, size_t indexCount);

  static Bounds boundsOf(const Vertex2D* vertices, size_t count);
  PendingBatch& batchFor(const DrawState& state, const Bounds& bounds, size_t vertexCount);
  std::vector<PendingBatch> pending_;  // in draw order; the storage is kept from frame to frame
  size_t pendingCount_ = 0;
  bool submittingQuads_ = true;
  std::vector<ClipLevel> clips_;
  // Active geometry clips, each as four edges (a point on the edge, the inward normal).
  struct ClipEdge {
    Vec2 point, inward;
  };
  std::vector<std::array<ClipEdge, 4>> geometryClips_;
  std::vector<Vertex2D> clippedVertices_;  // scratch for cut triangles, kept to reuse its storage
  std::vector<uint16_t> clippedIndices_;
  int ignoredGeometryClips_ = 0;  // opened past kMaxClipDepth, drawing unclipped
  int drawCalls_ = 0;
  bool leadingFlush_ = false;  // the next flush is the frame's first
  bool warnedClipDepth_ = false;
};

}  // namespace eng
