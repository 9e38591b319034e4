// Nine-slice geometry and drawing.
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/render/SpriteQuad.h"

namespace eng {

namespace {

// Splits one axis: the two caps keep their size unless the target is smaller than both together, in
// which case they shrink in proportion and the middle vanishes.
struct AxisSplit {
  // Neighbouring entries i and i + 1 bound cell i, and both arrays count from the same end of the
  // axis (left for columns, top for rows).
  float sourceEdges[4];
  float targetEdges[4];
};

// With a source of 30 cut at 10 and 20, a target of 100 gives target edges 0, 10, 90, 100. A
// target of 15 is less than the caps' 20, so they shrink by 0.75 to 7.5 each and the edges are 0,
// 7.5, 7.5, 15, leaving the middle no width.
AxisSplit splitAxis(float sourceLength, float capStart, float capLength, float targetLength) {
  // Clamping keeps the edges in ascending order even for insets outside the frame: a start of 40
  // on a length of 30 makes the first cap 30 and the other two parts 0.
  float first = std::clamp(capStart, 0.f, sourceLength);
  float middle = std::clamp(capLength, 0.f, sourceLength - first);
  float last = sourceLength - first - middle;
  float firstTarget = first, lastTarget = last;
  if (first + last > targetLength) {
    float shrink = first + last > 0 ? targetLength / (first + last) : 0;
    firstTarget = first * shrink;
    lastTarget = last * shrink;
  }
  return AxisSplit{{0, first, first + middle, sourceLength},
                   {0, firstTarget, targetLength - lastTarget, targetLength}};
}

// Clips a cell to the part of the frame that is actually stored (trimmed frames), shrinking its
// node-space rectangle by the same amount.
bool clipToTrimmed(const Rect& trimmedTopDown, Scale9Sprite::Slice& slice) {
  const Rect& s = slice.source;
  float x0 = std::max(s.getMinX(), trimmedTopDown.getMinX()), x1 = std::min(s.getMaxX(), trimmedTopDown.getMaxX());
  float y0 = std::max(s.getMinY(), trimmedTopDown.getMinY()), y1 = std::min(s.getMaxY(), trimmedTopDown.getMaxY());
  // Rectangles that merely touch count as not overlapping; `slice` is then left as it was.
  if (x1 <= x0 || y1 <= y0) return false;
  // Node units per frame pixel. The divisions need a source of non-zero size, which
  // computeSlicesInto checks before calling.
  float sx = slice.local.size.width / s.size.width, sy = slice.local.size.height / s.size.height;
  // Source y runs down and local y up, so the local bottom rises by what was cut from the source's
  // bottom. A source of 0..10 shown 20 high and stored only from 4 down keeps its bottom and
  // becomes 12 high.
  Rect local(slice.local.getMinX() + (x0 - s.getMinX()) * sx, slice.local.getMinY() + (s.getMaxY() - y1) * sy,
             (x1 - x0) * sx, (y1 - y0) * sy);
  // `s` refers into `slice`, so this assignment has to come after the last read of `s`.
  slice = Scale9Sprite::Slice{local, Rect(x0, y0, x1 - x0, y1 - y0)};
  return true;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& imageFile, const Rect& capInsets) {
  Scale9Sprite* sprite = create();
  if (!sprite) return nullptr;
  // Lasts only when the image fails to load; otherwise setSpriteFrame replaces it with the frame's
  // own name.
  sprite->frameName_ = imageFile;
  Texture2D* texture = TextureCache::shared().addImage(imageFile);
  if (!texture) return sprite;
  sprite->setSpriteFrame(SpriteFrame::create(imageFile, texture, Rect(Vec2(), texture->getContentSize()), false,
                                             Vec2(), texture->getContentSize()));
  sprite->setCapInsets(capInsets);
  return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
  SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName);
  if (!frame) log("Scale9Sprite: no sprite frame named '%s'", frameName.c_str());
  Scale9Sprite* sprite = frame ? createWithSpriteFrame(frame, capInsets) : create();
  // Set last because setSpriteFrame, run from init, overwrites the name; a sprite without a frame
  // still reports the name asked for.
  if (sprite) sprite->frameName_ = frameName;
  return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  return createAutoreleased<Scale9Sprite>(frame, capInsets);
}

Scale9Sprite::Scale9Sprite() {
  anchorPoint_ = Vec2(0.5f, 0.5f);
  cascadeOpacity_ = true;
  cascadeColor_ = true;
}

Scale9Sprite::~Scale9Sprite() {
  if (frame_) frame_->release();
}

bool Scale9Sprite::init() { return Node::init(); }

bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets) {
  if (!frame) {
    log("Scale9Sprite: null sprite frame");
    return false;
  }
  if (!init()) return false;
  setSpriteFrame(frame);
  capInsets_ = capInsets;
  return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
  // Retaining before releasing keeps the frame alive when the same one is set again and this node
  // holds its only reference.
  if (frame) frame->retain();
  if (frame_) frame_->release();
  frame_ = frame;
  frameName_ = frame ? frame->getName() : std::string();
  // Calls the base method because this class's override would mark the size as preferred, and
  // later frames could then no longer change it.
  if (!preferredSizeSet_) Node::setContentSize(getOriginalSize());
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

void Scale9Sprite::setContentSize(const Size& size) {
  // Nothing in this class clears the flag, so a size set once outlives every later change of
  // frame.
  preferredSizeSet_ = true;
  Node::setContentSize(size);
}

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size(); }

std::vector<Scale9Sprite::Slice> Scale9Sprite::computeSlices() const {
  std::vector<Slice> slices;
  computeSlicesInto(slices);
  return slices;
}

void Scale9Sprite::computeSlicesInto(std::vector<Slice>& slices) const {
  slices.clear();
  Size original = getOriginalSize();
  Size target = getContentSize();
  // Without a frame the original size is zero, so this return also guards the dereference of
  // `frame_` below.
  if (original.width <= 0 || original.height <= 0 || target.width <= 0 || target.height <= 0) return;
  Rect insets = capInsets_;
  // One empty side is enough to replace the whole rectangle, origin included: a 30 x 60 frame gets
  // the insets (10, 20, 10, 20).
  if (insets.size.width <= 0 || insets.size.height <= 0) {
    insets = Rect(original.width / 3, original.height / 3, original.width / 3, original.height / 3);
  }
  AxisSplit columns = splitAxis(original.width, insets.origin.x, insets.size.width, target.width);
  // Rows are cut top down in the frame, but node space runs bottom up.
  AxisSplit rows = splitAxis(original.height, insets.origin.y, insets.size.height, target.height);
  FrameGeometry geometry = FrameGeometry::of(*frame_);
  Rect trimmed = geometry.trimmedRect();
  // Turns the bottom-up rectangle into the top-down space of the cells: in a frame 100 high,
  // 10..70 from the bottom becomes 30..90 from the top.
  Rect trimmedTopDown(trimmed.getMinX(), original.height - trimmed.getMaxY(), trimmed.size.width,
                      trimmed.size.height);
  for (int row = 2; row >= 0; --row) {  // bottom row first, as node space runs
    for (int column = 0; column < 3; ++column) {
      Rect source(columns.sourceEdges[column], rows.sourceEdges[row],
                  columns.sourceEdges[column + 1] - columns.sourceEdges[column],
                  rows.sourceEdges[row + 1] - rows.sourceEdges[row]);
      // Row edges count from the top, so they are subtracted from the height: for edges 0, 10, 90,
      // 100, row 2 lies at 0..10 in node space.
      float localTop = target.height - rows.targetEdges[row];
      float localBottom = target.height - rows.targetEdges[row + 1];
      Rect local(columns.targetEdges[column], localBottom,
                 columns.targetEdges[column + 1] - columns.targetEdges[column], localTop - localBottom);
      // Cells vanish when an inset touches the frame's border or the caps have used up the target.
      if (source.size.width <= 0 || source.size.height <= 0 || local.size.width <= 0 || local.size.height <= 0) {
        continue;
      }
      Slice slice{local, source};
      if (clipToTrimmed(trimmedTopDown, slice)) slices.push_back(slice);
    }
  }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
  const Texture2D* texture = frame_ ? frame_->getTexture() : nullptr;
  if (!texture) {
    renderer.noteDrawn(this);
    return;
  }
  FrameGeometry geometry = FrameGeometry::of(*frame_);
  Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
  // Scratch kept from frame to frame, as the slices are: drawing is main-thread only and the renderer copies
  // what it gets.
  static std::vector<Vertex2D> vertices;
  static std::vector<uint16_t> indices;
  static std::vector<Slice> slices;
  vertices.clear();
  indices.clear();
  computeSlicesInto(slices);
  for (const Slice& slice : slices) {
    // At most nine cells of four vertices each are added, so indices stay far below the 16-bit
    // limit.
    auto base = uint16_t(vertices.size());
    const Rect& l = slice.local;
    const Rect& s = slice.source;
    // The lower local edge takes the larger source y, since frame pixels count downwards.
    vertices.push_back(makeVertex(transform, Vec2(l.getMinX(), l.getMinY()),
                                  geometry.texCoordAt(s.getMinX(), s.getMaxY()), color));
    vertices.push_back(makeVertex(transform, Vec2(l.getMaxX(), l.getMinY()),
                                  geometry.texCoordAt(s.getMaxX(), s.getMaxY()), color));
    vertices.push_back(makeVertex(transform, Vec2(l.getMinX(), l.getMaxY()),
                                  geometry.texCoordAt(s.getMinX(), s.getMinY()), color));
    vertices.push_back(makeVertex(transform, Vec2(l.getMaxX(), l.getMaxY()),
                                  geometry.texCoordAt(s.getMaxX(), s.getMinY()), color));
    // Two triangles sharing the diagonal from bottom right to top left; the second cell, with base
    // 4, gets 4, 5, 6, 6, 5, 7.
    for (uint16_t i : {0, 1, 2, 2, 1, 3}) indices.push_back(uint16_t(base + i));
  }
  DrawState state{texture, program_.get(), blend_};
  renderer.drawTriangles(*this, state, vertices.data(), vertices.size(), indices.data(), indices.size());
}

}  // namespace eng
