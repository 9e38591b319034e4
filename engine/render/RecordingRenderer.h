// A renderer that keeps every batch and clip step instead of drawing: what tests and benchmarks inspect
// to see draw calls, geometry and state without a GPU.
#pragma once

#include <string>
#include <vector>

#include "engine/render/BatchRenderer.h"

namespace eng {

class RecordingRenderer : public BatchRenderer {
 public:
  struct Batch {
    DrawState state;
    std::vector<Vertex2D> vertices;
    std::vector<uint16_t> indices;
    int clipDepth = 0;
    bool stencil = false;  // drawn into a clip's mask
  };

  void beginFrame() override;
  void noteDrawn(const Node* node) override { drawn_.push_back(node); }

  const std::vector<Batch>& batches() const { return batches_; }
  // Clip and render-target steps in order, interleaved with "draw" for each batch, e.g.
  // {"clip 0 begin", "draw", "clip 0 content", "draw", "clip 0 end"}.
  const std::vector<std::string>& steps() const { return steps_; }
  const std::vector<const Node*>& drawnNodes() const { return drawn_; }
  // When set, batches are counted and their steps listed but their vertices dropped (benchmarks).
  void setKeepGeometry(bool keep) { keepGeometry_ = keep; }

 protected:
  void submitBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                   std::span<const uint16_t> indices) override;
  void onClipBegin(int level, const ClipLevel& clip) override;
  void onClipContent(int level, const ClipLevel& clip) override;
  void onClipEnd(int level, const ClipLevel& clip) override;

 private:
  std::vector<Batch> batches_;
  std::vector<std::string> steps_;
  std::vector<const Node*> drawn_;
  bool keepGeometry_ = true;
};

}  // namespace eng
