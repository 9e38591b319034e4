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

// What a batch is drawn with, the start of both its hashes: a texture is named by its content serial, not its
// address or handle, as both can be reused by a new texture.
uint64_t stateHeader(const DrawState& state, bool quads) {
  uint64_t hash = kFnvOffset;
  hash = mixValue(hash, state.texture ? state.texture->getContentSerial() : 0);
  hash = mixValue(hash, reinterpret_cast<uintptr_t>(state.program));
  hash = mixValue(hash, state.blend.src);
  hash = mixValue(hash, state.blend.dst);
  return mixValue(hash, quads);
}

}  // namespace

// Room up front for a busy screen's leading batches: a picture retaken over a grown board would otherwise
// grow these in the frame that takes it. Pictures swap storage with the request, so all three get it.
BackdropTracker::BackdropTracker() {
  constexpr size_t kBatches = 64, kVertices = 4096;
  for (std::vector<uint64_t>* list : {&hashes_, &previous_, &samples_, &previousSamples_}) list->reserve(kBatches);
  sameFrames_.reserve(kBatches);
  for (Held& held : pictures_) held.reserve(kBatches, kVertices);
  asked_.reserve(kBatches, kVertices);
}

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

uint64_t BackdropTracker::hashBatch(const DrawState& state, const std::vector<Vertex2D>& vertices,
                                    std::span<const uint16_t> indices, bool quads) {
  uint64_t hash = stateHeader(state, quads);
  static_assert(sizeof(Vertex2D) == 5 * 4, "vertices are hashed as their bytes: no padding");
  hash = mix(hash, vertices.data(), vertices.size() * sizeof(Vertex2D));
  if (quads) return hash;  // a batch of quads' indices follow from its vertex count
  return mix(hash, indices.data(), indices.size() * sizeof(uint16_t));
}

uint64_t BackdropTracker::hashState(const DrawState& state, std::span<const uint16_t> indices, bool quads) {
  const uint64_t hash = stateHeader(state, quads);
  if (quads) return hash;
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

// The picture's batches as they are this frame, hashed whole where the run of settled ones stopped short.
bool BackdropTracker::holds(const Held& picture, const Batches& batches) const {
  const size_t held = picture.hashes.size();
  if (held == 0 || held > batches.count) return false;
  for (size_t i = 0; i < held; ++i) {
    uint64_t hash = i < hashes_.size() ? hashes_[i] : 0;
    if (hash == 0 && batches.samplesOf(i) == picture.samples[i]) hash = batches.hashOf(i);
    if (hash != picture.hashes[i]) return false;
  }
  return true;
}

// Every batch of the picture drawn as it was, each vertex moved by the same small translation.
bool BackdropTracker::holdsShifted(const Held& picture, const Batches& batches, Decision& decision) {
  const size_t held = picture.hashes.size();
  if (held == 0 || held > batches.count || !batches.verticesOf || !batches.stateOf ||
      picture.vertexCounts.size() != held || picture.vertices.empty())
    return false;
  size_t anchor = 0, anchorOffset = 0;
  while (picture.vertexCounts[anchor] == 0) ++anchor;  // some batch has vertices: the list is not empty
  for (size_t i = 0; i < anchor; ++i) anchorOffset += picture.vertexCounts[i];
  const std::vector<Vertex2D>& anchored = batches.verticesOf(anchor);
  if (anchored.empty()) return false;
  const float dx = anchored[0].x - picture.vertices[anchorOffset].x;
  const float dy = anchored[0].y - picture.vertices[anchorOffset].y;
  if (!(std::abs(dx) <= batches.maxShiftX && std::abs(dy) <= batches.maxShiftY)) return false;
  const Vertex2D* was = picture.vertices.data();
  for (size_t i = 0; i < held; ++i) {
    if (batches.stateOf(i) != picture.states[i]) return false;
    const std::vector<Vertex2D>& now = batches.verticesOf(i);
    if (now.size() != picture.vertexCounts[i]) return false;
    for (const Vertex2D& v : now) {
      if (v.u != was->u || v.v != was->v || !(v.color == was->color) ||
          !(std::abs(v.x - was->x - dx) <= kShiftTolerance) || !(std::abs(v.y - was->y - dy) <= kShiftTolerance))
        return false;
      ++was;
    }
  }
  decision.shiftX = dx;
  decision.shiftY = dy;
  return true;
}

void BackdropTracker::keepAsked(const Batches& batches, size_t count) {
  asked_.clear();
  asked_.hashes.assign(hashes_.begin(), hashes_.begin() + std::ptrdiff_t(count));
  asked_.samples.assign(samples_.begin(), samples_.begin() + std::ptrdiff_t(count));
  if (!batches.verticesOf || !batches.stateOf) return;
  for (size_t i = 0; i < count; ++i) {
    const std::vector<Vertex2D>& vertices = batches.verticesOf(i);
    asked_.states.push_back(batches.stateOf(i));
    asked_.vertexCounts.push_back(vertices.size());
    asked_.vertices.insert(asked_.vertices.end(), vertices.begin(), vertices.end());
  }
}

BackdropTracker::Decision BackdropTracker::decide(const Batches& batches, double screenArea) {
  const size_t settled = settledPrefix(batches);
  asked_.clear();
  Decision decision;
  for (Level level : {kExtension, kBase}) {
    if (!holds(pictures_[level], batches)) continue;
    decision.reuse = pictures_[level].hashes.size();
    decision.level = level;
    break;
  }
  if (decision.reuse == 0) {
    for (Level level : {kExtension, kBase}) {
      if (!holdsShifted(pictures_[level], batches, decision)) continue;
      decision.reuse = pictures_[level].hashes.size();
      decision.level = level;
      return decision;  // a screen on the move settles nothing
    }
  }
  if (settled <= decision.reuse || batches.vertexCount > kQuietVertices) return decision;
  double area = 0;
  if (decision.reuse == 0) {
    // A new base: the shortest settled run worth it, so that what lies above it can change without it.
    for (size_t i = 0; i < settled; ++i) {
      area += batches.areaOf(i);
      if (area < kWorthScreens * screenArea) continue;
      decision.capture = i + 1;
      decision.captureLevel = askedLevel_ = kBase;
      keepAsked(batches, decision.capture);
      break;
    }
    return decision;
  }
  // An extension as far as the batches have settled, when it reaches further than the picture that holds;
  // taken over the base's picture (the extension, if any, holds the base's batches first).
  for (size_t i = decision.reuse; i < settled; ++i) area += batches.areaOf(i);
  if (area >= kExtensionScreens * screenArea) {
    decision.reuse = pictures_[kBase].hashes.size();
    decision.level = kBase;
    decision.capture = settled;
    decision.captureLevel = askedLevel_ = kExtension;
    keepAsked(batches, settled);
  }
  return decision;
}

void BackdropTracker::captured() {
  std::swap(pictures_[askedLevel_], asked_);
  if (askedLevel_ == kBase) pictures_[kExtension].clear();  // it was taken over another base
  asked_.clear();
}

void BackdropTracker::forgetPictures() {
  for (Held& picture : pictures_) picture.clear();
  asked_.clear();
}

void BackdropTracker::forget() {
  hashes_.clear();
  previous_.clear();
  samples_.clear();
  previousSamples_.clear();
  sameFrames_.clear();
  forgetPictures();
}

}  // namespace eng
