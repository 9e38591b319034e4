// Which of a frame's first batches can be drawn from a picture of them taken earlier. A screen's backdrop
// (background, panels, empty tiles) is drawn again in every frame though it rarely changes; once its batches
// have come out the same for a few frames, the renderer copies what they drew and then draws that copy in one
// opaque pass, which a software GPU fills far faster than the layers it stands for. The tracker only compares
// batch contents; the renderer owns the pictures.
//
// There are two: a base, the shortest settled run worth a picture (background and panels), and an extension
// over it that reaches as far as the batches have settled (the board's squares, a dialog's veil), taken
// starting from the base's picture. When something in the extension changes (a move on the board) the base
// still holds, and the layers under it are not drawn again.
//
// A picture also stands in for its batches moved all together
// by a small translation (a jolt of the whole screen), drawn shifted by as much; the renderer takes it with
// a margin around the window so that the shift uncovers nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Renderer.h"

namespace eng {

class BackdropTracker {
 public:
  BackdropTracker();

  // Frames a leading batch must have come out the same before it is worth a picture.
  static constexpr int kSettleFrames = 3;
  // A picture replaces its batches' fill with one screen's: the base is taken only when they cover this many
  // screens, an extension when the batches it adds cover this many more.
  static constexpr double kWorthScreens = 1.5;
  static constexpr double kExtensionScreens = 0.5;
  // Taking a picture costs the frame a copy of the screen, so it waits for a frame with few vertices.
  static constexpr size_t kQuietVertices = 1500;

  // Two vertex positions this close are the same place: a whole screen moved by a translation comes back
  // with its vertices rounded a little differently.
  static constexpr float kShiftTolerance = 1.0f / 256;

  // A few samples of one batch (state, sizes, first, middle and last vertex): a batch whose samples changed
  // has changed, and is not hashed whole.
  static uint64_t sampleBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                              std::span<const uint16_t> indices);
  // What one batch draws: its state (textures by content serial), vertices and, unless it is all quads,
  // indices.
  static uint64_t hashBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                            std::span<const uint16_t> indices, bool quads);
  // What a batch draws apart from where its vertices are: its state and indices as hashBatch takes them.
  static uint64_t hashState(const DrawState& state, std::span<const uint16_t> indices, bool quads);
  // One more value folded into a hash.
  static uint64_t combine(uint64_t hash, uint64_t value);
  // The area the triangles cover, overlaps counted as often as they are drawn.
  static double coveredArea(const std::vector<Vertex2D>& vertices, std::span<const uint16_t> indices);

  enum Level : int { kBase = 0, kExtension = 1 };
  struct Decision {
    // Draw picture `level` instead of the first `reuse` batches: into the window, or, when a new picture
    // is taken, into it as the start of it.
    size_t reuse = 0;
    Level level = kBase;
    size_t capture = 0;           // take a new picture once the first `capture` batches are drawn
    Level captureLevel = kBase;   // and it becomes this one
    float shiftX = 0, shiftY = 0;  // where the picture goes, in the batches' units, when they all moved
  };
  // This frame's `count` leading batches, by samples, hash (the first one folding in what the whole frame
  // depends on: sizes, clear colour) and covered area, each asked for only as far as it is needed;
  // `screenArea` is the target's. With `verticesOf` and `stateOf` (the latter folding in the same as the
  // first hash) a picture holds through a translation of at most `maxShiftX`, `maxShiftY`.
  struct Batches {
    size_t count = 0;
    std::function<uint64_t(size_t)> samplesOf, hashOf;
    std::function<double(size_t)> areaOf;
    size_t vertexCount = 0;
    std::function<const std::vector<Vertex2D>&(size_t)> verticesOf;
    std::function<uint64_t(size_t)> stateOf;
    float maxShiftX = 0, maxShiftY = 0;
  };
  Decision decide(const Batches& batches, double screenArea);
  // The picture asked for by the last decision has been taken.
  void captured();
  // The pictures can no longer be trusted (the target was resized, caching was switched off).
  void forget();
  // The pictures themselves are gone; what the frames before showed still counts towards the next one.
  void forgetPictures();
  // The batches picture `level` holds (0: none).
  size_t pictureBatches(Level level = kBase) const { return pictures_[level].hashes.size(); }

 private:
  size_t settledPrefix(const Batches& batches);
  struct Held;
  bool holds(const Held& picture, const Batches& batches) const;
  static bool holdsShifted(const Held& picture, const Batches& batches, Decision& decision);
  void keepAsked(const Batches& batches, size_t count);

  std::vector<uint64_t> hashes_;    // this frame's leading batches, up to the first that changed
  std::vector<uint64_t> previous_;  // last frame's
  std::vector<uint64_t> samples_, previousSamples_;
  std::vector<int> sameFrames_;     // for how many frames each of them has come out the same
  // The batches a picture holds, and those a capture was asked for: hashes, then (when the batches came
  // with them) their states and vertices, end to end, for a picture moved whole. A picture that no longer
  // holds is kept: a screen that moved and came back draws it again at once.
  struct Held {
    std::vector<uint64_t> hashes, samples, states;
    std::vector<Vertex2D> vertices;
    std::vector<size_t> vertexCounts;
    void reserve(size_t batches, size_t vertexCount) {
      hashes.reserve(batches);
      samples.reserve(batches);
      states.reserve(batches);
      vertexCounts.reserve(batches);
      vertices.reserve(vertexCount);
    }
    void clear() {
      hashes.clear();
      samples.clear();
      states.clear();
      vertices.clear();
      vertexCounts.clear();
    }
  };
  Held pictures_[2], asked_;
  Level askedLevel_ = kBase;
};

}  // namespace eng
