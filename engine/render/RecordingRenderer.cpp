// Recording of batches and clip steps.
#include "engine/render/RecordingRenderer.h"

namespace eng {

// Keeps a frame's batches, clip steps and drawn nodes in memory until the next frame begins, when
// all three lists are emptied. Drawn nodes are kept as bare pointers, so they are usable only
// while the nodes live.
void RecordingRenderer::beginFrame() {
  BatchRenderer::beginFrame();
  batches_.clear();
  steps_.clear();
  drawn_.clear();
}

void RecordingRenderer::submitBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                                    std::span<const uint16_t> indices) {
  Batch batch;
  batch.state = state;
  if (keepGeometry_) {
    batch.vertices = vertices;
    batch.indices.assign(indices.begin(), indices.end());
  }
  // Clip depth and mask state are read at submission, so they describe the moment the batch was
  // flushed.
  batch.clipDepth = clipDepth();
  batch.stencil = isDrawingStencil();
  batches_.push_back(std::move(batch));
  steps_.push_back("draw");
}

void RecordingRenderer::onClipBegin(int level, const ClipLevel& clip) {
  steps_.push_back("clip " + std::to_string(level) + " begin" + (clip.inverted ? " inverted" : ""));
}

void RecordingRenderer::onClipContent(int level, const ClipLevel&) {
  steps_.push_back("clip " + std::to_string(level) + " content");
}

void RecordingRenderer::onClipEnd(int level, const ClipLevel&) {
  steps_.push_back("clip " + std::to_string(level) + " end");
}

}  // namespace eng
