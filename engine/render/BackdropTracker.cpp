// Backdrop pictures: matching a frame's first batches against the picture and against the frames before.
#include "engine/render/BackdropTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Texture2D.h"

namespace eng {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull, kFnvPrime = 1099511628211ull;

// Eight bytes a step: a busy frame has a few thousand vertices to go through.
uint64_t mix(uint64_t hash, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; bytes >= 8; bytes -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    hash = (hash ^ word) * kFnvPrime;
    hash ^= hash >> 29;
  }
  for (; bytes > 0; --bytes, ++p) hash = (hash ^ *p) * kFnvPrime;
  return hash;
}

template <typename T>
uint64_t mixValue(uint64_t hash, const T& value) {
  return mix(hash, &value, sizeof value);
}

}  // namespace

uint64_t BackdropTracker::sampleBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                                      std::span<const uint16_t> indices) {
  uint64_t hash = kFnvOffset;
  hash = mixValue(hash, state.texture ? state.texture->getContentSerial() : 0);
  hash = mixValue(hash, reinterpret_cast<uintptr_t>(state.program));
  hash = mixValue(hash, uint64_t(vertices.size()) << 32 | indices.size());
  if (vertices.empty()) return hash;
  for (size_t i : {size_t(0), vertices.size() / 2, vertices.size() - 1}) hash = mixValue(hash, vertices[i]);
  return hash;
}

// A texture is named by its content serial, not its address or handle: both can be reused by a new texture.
uint64_t BackdropTracker::hashBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                                    std::span<const uint16_t> indices, bool quads) {
  uint64_t hash = kFnvOffset;
  hash = mixValue(hash, state.texture ? state.texture->getContentSerial() : 0);
  hash = mixValue(hash, reinterpret_cast<uintptr_t>(state.program));
  hash = mixValue(hash, state.blend.src);
  hash = mixValue(hash, state.blend.dst);
  hash = mixValue(hash, quads);
  static_assert(sizeof(Vertex2D) == 5 * 4, "vertices are hashed as their bytes: no padding");
  hash = mix(hash, vertices.data(), vertices.size() * sizeof(Vertex2D));
  if (quads) return hash;  // a batch of quads' indices follow from its vertex count
  return mix(hash, indices.data(), indices.size() * sizeof(uint16_t));
}

uint64_t BackdropTracker::combine(uint64_t hash, uint64_t value) { return mixValue(hash ? hash : kFnvOffset, value); }

double BackdropTracker::coveredArea(const std::vector<Vertex2D>& v, std::span<const uint16_t> indices) {
  double area = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vertex2D &a = v[indices[i]], &b = v[indices[i + 1]], &c = v[indices[i + 2]];
    area += std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

// The leading batches that have come out the same for kSettleFrames frames. Hashing stops at the first batch
// that changed since the last frame: none after it can join the settled run this frame.
size_t BackdropTracker::settledPrefix(const Batches& batches) {
  hashes_.clear();
  samples_.clear();
  size_t settled = 0;
  for (size_t i = 0; i < batches.count; ++i) {
    const bool known = i < previous_.size();
    samples_.push_back(batches.samplesOf(i));
    const bool sampledSame = known && previousSamples_[i] == samples_[i];
    hashes_.push_back(known && !sampledSame ? 0 : batches.hashOf(i));
    const bool same = sampledSame && previous_[i] == hashes_[i];
    if (sameFrames_.size() <= i) sameFrames_.push_back(0);
    sameFrames_[i] = same ? sameFrames_[i] + 1 : 0;
    if (settled == i && sameFrames_[i] >= kSettleFrames) settled = i + 1;
    if (!same && known) break;
  }
  sameFrames_.resize(hashes_.size());
  previous_ = hashes_;
  previousSamples_ = samples_;
  return settled;
}

BackdropTracker::Decision BackdropTracker::decide(const Batches& batches, double screenArea) {
  const size_t settled = settledPrefix(batches);
  asked_.clear();
  Decision decision;
  const bool pictureHolds = !picture_.empty() && picture_.size() <= hashes_.size() &&
                            std::equal(picture_.begin(), picture_.end(), hashes_.begin());
  if (!pictureHolds) picture_.clear();
  if (pictureHolds) decision.reuse = picture_.size();
  if (settled <= decision.reuse || batches.vertexCount > kQuietVertices) return decision;
  // A new picture when the settled batches reach further than the one held by at least a screen's fill.
  double gain = 0;
  for (size_t i = decision.reuse; i < settled; ++i) gain += batches.areaOf(i);
  if (gain >= (decision.reuse > 0 ? 1.0 : kWorthScreens) * screenArea) {
    decision = Decision{0, settled};
    asked_.assign(hashes_.begin(), hashes_.begin() + std::ptrdiff_t(settled));
  }
  return decision;
}

void BackdropTracker::captured() { picture_ = asked_; }

void BackdropTracker::forget() {
  hashes_.clear();
  previous_.clear();
  samples_.clear();
  previousSamples_.clear();
  sameFrames_.clear();
  picture_.clear();
  asked_.clear();
}

}  // namespace eng
