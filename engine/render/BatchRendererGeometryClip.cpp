// Clipping by geometry: triangles are cut at the edges of a convex quad (Sutherland-Hodgman) before they
// join the batch, so a rectangular clip costs neither a mask nor a draw call of its own.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/BatchRenderer.h"

namespace eng {

namespace {

// At most 3 + 4 edges per clip level of corners; a few levels deep is plenty for the polygon.
constexpr size_t kMaxPolygon = 3 + 4 * BatchRenderer::kMaxClipDepth;

float cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

uint8_t mix(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); }

Vertex2D mix(const Vertex2D& a, const Vertex2D& b, float t) {
  Vertex2D v;
  v.x = a.x + (b.x - a.x) * t;
  v.y = a.y + (b.y - a.y) * t;
  v.u = a.u + (b.u - a.u) * t;
  v.v = a.v + (b.v - a.v) * t;
  v.color = Color4B{mix(a.color.r, b.color.r, t), mix(a.color.g, b.color.g, t), mix(a.color.b, b.color.b, t),
                    mix(a.color.a, b.color.a, t)};
  return v;
}

struct Polygon {
  Vertex2D points[kMaxPolygon];
  size_t count = 0;
  void add(const Vertex2D& v) {
    if (count < kMaxPolygon) points[count++] = v;
  }
};

// Distance (scaled) of a vertex inside an edge: >= 0 inside.
template <typename Edge>
float inside(const Edge& edge, const Vertex2D& v) {
  return (v.x - edge.point.x) * edge.inward.x + (v.y - edge.point.y) * edge.inward.y;
}

template <typename Edge>
Polygon cut(const Polygon& in, const Edge& edge) {
  Polygon out;
  for (size_t i = 0; i < in.count; ++i) {
    const Vertex2D& a = in.points[i];
    const Vertex2D& b = in.points[(i + 1) % in.count];
    const float da = inside(edge, a), db = inside(edge, b);
    if (da >= 0) out.add(a);
    if ((da >= 0) != (db >= 0)) out.add(mix(a, b, da / (da - db)));
  }
  return out;
}

}  // namespace

void BatchRenderer::beginGeometryClip(const Vec2 (&corners)[4]) {
  if (geometryClips_.size() >= size_t(kMaxClipDepth) || ignoredGeometryClips_ > 0) {
    if (!warnedClipDepth_) log("BatchRenderer: clips nested deeper than %d draw their content unclipped", kMaxClipDepth);
    warnedClipDepth_ = true;
    ++ignoredGeometryClips_;
    return;
  }
  // The inward side of each edge follows the quad's winding, so mirrored transforms clip as well.
  float area = 0;
  for (int i = 0; i < 4; ++i) area += cross(corners[i], corners[(i + 1) % 4]);
  const float side = area < 0 ? -1.f : 1.f;
  std::array<ClipEdge, 4> edges;
  for (int i = 0; i < 4; ++i) {
    const Vec2 along = corners[(i + 1) % 4] - corners[i];
    edges[size_t(i)] = ClipEdge{corners[i], Vec2(-along.y, along.x) * side};
  }
  geometryClips_.push_back(edges);
}

void BatchRenderer::endGeometryClip() {
  if (ignoredGeometryClips_ > 0) {
    --ignoredGeometryClips_;
    return;
  }
  if (geometryClips_.empty()) {
    log("BatchRenderer: endGeometryClip without a geometry clip; ignored");
    return;
  }
  geometryClips_.pop_back();
}

bool BatchRenderer::insideGeometryClips(const Vertex2D* vertices, size_t vertexCount) const {
  for (const auto& edges : geometryClips_) {
    for (const ClipEdge& edge : edges) {
      for (size_t i = 0; i < vertexCount; ++i) {
        if (inside(edge, vertices[i]) < 0) return false;
      }
    }
  }
  return true;
}

void BatchRenderer::appendClipped(const DrawState& state, const Vertex2D* vertices, const uint16_t* indices,
                                  size_t indexCount) {
  clippedVertices_.clear();
  clippedIndices_.clear();
  for (size_t t = 0; t + 2 < indexCount; t += 3) {
    if (clippedVertices_.size() + kMaxPolygon > kMaxBatchVertices) {  // the cut pieces outgrow a batch
      appendUnclipped(state, clippedVertices_.data(), clippedVertices_.size(), clippedIndices_.data(),
                      clippedIndices_.size(), false);
      clippedVertices_.clear();
      clippedIndices_.clear();
    }
    Polygon polygon;
    for (size_t k = 0; k < 3; ++k) polygon.add(vertices[indices[t + k]]);
    for (const auto& edges : geometryClips_) {
      for (const ClipEdge& edge : edges) polygon = cut(polygon, edge);
    }
    if (polygon.count < 3) continue;
    const auto base = uint16_t(clippedVertices_.size());
    clippedVertices_.insert(clippedVertices_.end(), polygon.points, polygon.points + polygon.count);
    for (size_t k = 1; k + 1 < polygon.count; ++k) {
      clippedIndices_.insert(clippedIndices_.end(), {base, uint16_t(base + k), uint16_t(base + k + 1)});
    }
  }
  if (clippedIndices_.empty()) return;
  appendUnclipped(state, clippedVertices_.data(), clippedVertices_.size(), clippedIndices_.data(),
                  clippedIndices_.size(), false);
}

}  // namespace eng
