// Nine-slice geometry: caps keep their size, edges and centre stretch, small sizes shrink the caps.
#include <gtest/gtest.h>

#include "engine/render/Scale9Sprite.h"
#include "render_fixture.h"

namespace eng {
namespace {

// Tests nine-slice layout at two levels: the rectangles that computeSlices() returns, which need
// no drawing, and the vertices that the recording renderer holds after one drawn frame. localRects
// strips each slice down to its local rectangle, so a whole layout compares in one assertion and
// both the order and the number of cells count. Frames sit on 64 x 64 texture records, which makes
// the texture coordinates easy to turn back into pixels.
class Scale9SpriteTest : public RenderFixture {};

std::vector<Rect> localRects(const Scale9Sprite& sprite) {
  std::vector<Rect> rects;
  for (const auto& slice : sprite.computeSlices()) rects.push_back(slice.local);
  return rects;
}

TEST_F(Scale9SpriteTest, SlicesForPreferredSizes) {
  struct Case {
    const char* name;
    Rect insets;
    Size preferred;
    std::vector<Rect> local;  // bottom row first, left to right
  };
  // In the first case the right cap is 30 - 10 - 10 = 10 wide, so the centre gets 100 - 20 = 80,
  // and its height is 50 - 15 - 5 = 30. In the second the caps need 20 but only 10 is there: each
  // shrinks to 5, the middle column vanishes and six cells remain.
  const Case cases[] = {
      {"stretched", Rect(10, 5, 10, 10), Size(100, 50),
       {Rect(0, 0, 10, 15), Rect(10, 0, 80, 15), Rect(90, 0, 10, 15),  // bottom caps are 30 - 5 - 10 high
        Rect(0, 15, 10, 30), Rect(10, 15, 80, 30), Rect(90, 15, 10, 30),
        Rect(0, 45, 10, 5), Rect(10, 45, 80, 5), Rect(90, 45, 10, 5)}},
      {"smaller than the caps", Rect(10, 10, 10, 10), Size(10, 30),
       {Rect(0, 0, 5, 10), Rect(5, 0, 5, 10), Rect(0, 10, 5, 10), Rect(5, 10, 5, 10), Rect(0, 20, 5, 10),
        Rect(5, 20, 5, 10)}},
      {"no insets means thirds", Rect(), Size(60, 30),
       {Rect(0, 0, 10, 10), Rect(10, 0, 40, 10), Rect(50, 0, 10, 10), Rect(0, 10, 10, 10), Rect(10, 10, 40, 10),
        Rect(50, 10, 10, 10), Rect(0, 20, 10, 10), Rect(10, 20, 40, 10), Rect(50, 20, 10, 10)}},
  };
  Texture2D* page = texture("page.png", 64, 64);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 30, 30)), c.insets);
    ASSERT_NE(sprite, nullptr);
    // Until a preferred size is set, the sprite takes the size of its frame.
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30));
    sprite->setPreferredSize(c.preferred);
    EXPECT_EQ(localRects(*sprite), c.local);
  }
}

TEST_F(Scale9SpriteTest, CornersShowTheFrameCornersAndOneDrawCallCoversAll) {
  Texture2D* page = texture("page.png", 64, 64);
  Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame(page, Rect(16, 8, 30, 30)), Rect(10, 10, 10, 10));
  sprite->setPreferredSize(Size(300, 90));
  // With the anchor at the corner, the position is the bottom-left vertex and the expected numbers
  // need no half sizes.
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setPosition(5, 5);
  scene()->addChild(sprite);
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.getDrawCallCount(), 1);
  const auto& v = r.batches()[0].vertices;
  // Nine cells of two triangles each give 9 * 6 = 36 vertices, so cell n starts at index 6n.
  ASSERT_EQ(v.size(), 36u);
  // First cell: bottom-left corner, which shows the frame's bottom-left 10 x 10 pixels.
  EXPECT_FLOAT_EQ(v[0].x, 5);
  EXPECT_FLOAT_EQ(v[0].y, 5);
  EXPECT_FLOAT_EQ(v[0].u * 64, 16);
  // Texture rows count downwards: the frame covers rows 8 to 38, so its bottom edge is 38 and the
  // top of the 10 high cap is 28.
  EXPECT_FLOAT_EQ(v[0].v * 64, 38);
  EXPECT_FLOAT_EQ(v[3].x, 15);
  EXPECT_FLOAT_EQ(v[3].u * 64, 26);
  EXPECT_FLOAT_EQ(v[3].v * 64, 28);
  // Last cell: top-right corner of the preferred size.
  EXPECT_FLOAT_EQ(v[35].x, 305);
  EXPECT_FLOAT_EQ(v[35].y, 95);
  EXPECT_FLOAT_EQ(v[35].u * 64, 46);
  EXPECT_FLOAT_EQ(v[35].v * 64, 8);
}

TEST_F(Scale9SpriteTest, TrimmedFramesLoseTheCellsThatAreNotStored) {
  Texture2D* page = texture("page.png", 64, 64);
  // 20 x 20 stored of a 30 x 30 frame, trimmed away on the left and bottom (centre 5 right, 5 up).
  auto* sprite = Scale9Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 20, 20), false, Vec2(5, 5), Size(30, 30)),
                                                      Rect(10, 10, 10, 10));
  // The stored part is centred on (15 + 5, 15 + 5) = (20, 20) and spans 10 to 30 on both axes. The
  // left column and bottom row lie wholly outside it, which leaves four of the nine cells.
  std::vector<Rect> expected = {Rect(10, 10, 10, 10), Rect(20, 10, 10, 10), Rect(10, 20, 10, 10),
                                Rect(20, 20, 10, 10)};
  EXPECT_EQ(localRects(*sprite), expected);
}

TEST_F(Scale9SpriteTest, MissingFrameGivesAnEmptyNamedSprite) {
  Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("absent.png", Rect(2, 2, 2, 2));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getSpriteFrameName(), "absent.png");
  sprite->setPreferredSize(Size(720, 1280));
  scene()->addChild(sprite);
  EXPECT_TRUE(sprite->computeSlices().empty());
  EXPECT_EQ(drawFrame().getDrawCallCount(), 0);
  // The node is still recorded as drawn, although it produced no batch.
  EXPECT_EQ(renderer_.drawnNodes().size(), 1u);
}

}  // namespace
}  // namespace eng
