// Batches of upright square sprites drawn one point each instead of two triangles each. A software GPU
// sets up and bins every primitive on the thread that draws, so one point in place of two triangles (and
// one vertex in place of four) roughly halves what such a batch costs that thread. Only batches whose every
// quad a point reproduces qualify; the rest are drawn as triangles.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Renderer.h"

namespace eng {

// One point: its centre (world units), its side in pixels, the texture rectangle it shows from its top-left
// corner (u, v) across (du) and down (dv), and its colour. Laid out for the GPU as is.
struct PointSprite {
  float x = 0, y = 0, size = 0;
  float u = 0, v = 0, du = 0, dv = 0;
  Color4B color;
};

// Where the points land: the draw target's projection (world units across it), how many pixels a world
// unit covers, the largest point the GPU draws, and whether the viewport covers the whole target (then the
// part of a point past its edge falls outside the target too, as the triangles' would be cut off there).
struct PointSpriteTarget {
  float width = 0, height = 0;
  float pixelsPerUnit = 1;
  float maxPointSize = 0;
  bool viewportFillsTarget = false;
};

// The quads (four vertices each: bottom left, bottom right, top left, top right) as points, into `points`;
// false, leaving `points` unspecified, when any quad is not an upright square with an upright texture
// rectangle and one colour, is larger than the GPU's largest point, or reaches past the target's viewport
// where a point would be drawn differently (its centre outside, or its edge over a letterbox).
// `allWhite` tells whether every point's colour is white (the texture shows as it is).
bool quadsAsPointSprites(std::span<const Vertex2D> quads, const PointSpriteTarget& target,
                         std::vector<PointSprite>& points, bool& allWhite);

}  // namespace eng
