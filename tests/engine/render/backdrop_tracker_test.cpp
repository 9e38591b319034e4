// When a picture of a frame's first batches is taken and used: after they have settled, only when worth it
// and in a quiet frame, never once one of them changed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/BackdropTracker.h"

namespace eng {
namespace {

constexpr double kScreen = 100;

// Batches whose samples are their hashes (a change always shows in them), counting the whole hashes taken.
BackdropTracker::Batches batches(const std::vector<uint64_t>& hashes, double area, size_t vertices,
                                 size_t* hashed) {
  BackdropTracker::Batches leading;
  leading.count = hashes.size();
  leading.samplesOf = [hashes](size_t i) { return hashes[i]; };
  leading.hashOf = [hashes, hashed](size_t i) { return ++*hashed, hashes[i]; };
  leading.areaOf = [area](size_t) { return area; };
  leading.vertexCount = vertices;
  return leading;
}

class BackdropTrackerTest : public ::testing::Test {
 protected:
  // One frame whose leading batches have these hashes, each covering `area`.
  BackdropTracker::Decision frame(const std::vector<uint64_t>& hashes, double area = kScreen,
                                  size_t vertices = 100) {
    hashed_ = 0;
    return tracker_.decide(batches(hashes, area, vertices, &hashed_), kScreen);
  }
  // Frames of the same batches until a picture is asked for; the number of frames it took.
  int settle(const std::vector<uint64_t>& hashes) {
    for (int n = 1; n <= 10; ++n) {
      BackdropTracker::Decision decision = frame(hashes);
      if (decision.capture > 0) {
        tracker_.captured();
        return n;
      }
    }
    return -1;
  }

  BackdropTracker tracker_;
  size_t hashed_ = 0;
};

// Three batches of a screen each: the base takes the first two (the shortest run worth a picture), the
// extension the third, started from the base's picture.
TEST_F(BackdropTrackerTest, ABaseIsTakenOnceTheBatchesSettledThenAnExtensionOverIt) {
  EXPECT_EQ(settle({1, 2, 3}), BackdropTracker::kSettleFrames + 1);
  EXPECT_EQ(tracker_.pictureBatches(BackdropTracker::kBase), 2u);
  BackdropTracker::Decision extend = frame({1, 2, 3});
  EXPECT_EQ(extend.reuse, 2u);
  EXPECT_EQ(extend.level, BackdropTracker::kBase);
  EXPECT_EQ(extend.capture, 3u);
  EXPECT_EQ(extend.captureLevel, BackdropTracker::kExtension);
  tracker_.captured();
  BackdropTracker::Decision next = frame({1, 2, 3, 9});  // something drawn above the backdrop
  EXPECT_EQ(next.reuse, 3u);
  EXPECT_EQ(next.level, BackdropTracker::kExtension);
  EXPECT_EQ(next.capture, 0u);
}

TEST_F(BackdropTrackerTest, OnlyTheUnchangedRunBeforeTheFirstChangeCounts) {
  for (uint64_t moving = 10; moving < 20; ++moving) {
    BackdropTracker::Decision decision = frame({1, 2, moving, 4});
    if (decision.capture > 0) {
      EXPECT_EQ(decision.capture, 2u);
      break;
    }
  }
  EXPECT_LE(hashed_, 2u);  // neither the changed batch nor any past it is hashed whole
}

// A change in the extension (a move on the board) leaves the base in use; a change in the base stops both,
// but they are kept, not dropped: the batches coming back as they were (a screen jolted and put back) are
// drawn from them again at once, without settling anew.
TEST_F(BackdropTrackerTest, AChangeStopsOnlyThePicturesItIsIn) {
  settle({1, 2, 3});
  if (frame({1, 2, 3}).capture > 0) tracker_.captured();
  ASSERT_EQ(tracker_.pictureBatches(BackdropTracker::kExtension), 3u);
  BackdropTracker::Decision inExtension = frame({1, 2, 8});
  EXPECT_EQ(inExtension.reuse, 2u);
  EXPECT_EQ(inExtension.level, BackdropTracker::kBase);
  EXPECT_EQ(frame({1, 7, 3}).reuse, 0u);
  BackdropTracker::Decision back = frame({1, 2, 3, 9});
  EXPECT_EQ(back.reuse, 3u);
  EXPECT_EQ(back.level, BackdropTracker::kExtension);
}

TEST_F(BackdropTrackerTest, NoPictureWhenNotWorthItOrTheFrameIsBusy) {
  struct Case {
    const char* what;
    double area;
    size_t vertices;
  } cases[] = {
      {"less than a screen and a half of fill", kScreen / 2, 100},
      {"a busy frame", kScreen, BackdropTracker::kQuietVertices + 1},
  };
  for (const Case& c : cases) {
    BackdropTracker tracker;
    size_t hashed = 0;
    for (int n = 0; n < 10; ++n)
      EXPECT_EQ(tracker.decide(batches({1, 2}, c.area, c.vertices, &hashed), kScreen).capture, 0u) << c.what;
  }
}

// A new base drops the extension taken over the old one.
TEST_F(BackdropTrackerTest, ANewBaseDropsTheExtension) {
  settle({1, 2, 3});
  if (frame({1, 2, 3}).capture > 0) tracker_.captured();
  ASSERT_EQ(tracker_.pictureBatches(BackdropTracker::kExtension), 3u);
  int frames = 0;
  while (tracker_.pictureBatches(BackdropTracker::kExtension) > 0 && ++frames < 10) {
    BackdropTracker::Decision decision = frame({5, 6, 3});
    if (decision.capture > 0) tracker_.captured();
  }
  EXPECT_EQ(tracker_.pictureBatches(BackdropTracker::kBase), 2u);
  EXPECT_EQ(frame({1, 2, 3}).reuse, 0u);
}

// Batches with real vertices, hashed as the renderer hashes them: two quads, the second with a colour of its
// own, each moved by its own offset.
class ShiftedPictureTest : public ::testing::Test {
 protected:
  static std::vector<Vertex2D> quad(float x, float y, Color4B color) {
    return {{x, y, 0, 0, color}, {x + 50, y, 1, 0, color}, {x, y + 50, 0, 1, color}, {x + 50, y + 50, 1, 1, color}};
  }
  BackdropTracker::Decision frame(Vec2 first, Vec2 second, Color4B secondColor = {255, 255, 255, 255},
                                  float maxShift = 4) {
    batches_ = {quad(first.x, first.y, {255, 255, 255, 255}), quad(second.x, second.y, secondColor)};
    BackdropTracker::Batches leading;
    leading.count = batches_.size();
    leading.samplesOf = [this](size_t i) { return BackdropTracker::sampleBatch(state_, batches_[i], indices()); };
    leading.hashOf = [this](size_t i) { return BackdropTracker::hashBatch(state_, batches_[i], indices(), true); };
    leading.areaOf = [](size_t) { return kScreen; };
    leading.vertexCount = 8;
    leading.verticesOf = [this](size_t i) -> const std::vector<Vertex2D>& { return batches_[i]; };
    leading.stateOf = [this](size_t) { return BackdropTracker::hashState(state_, indices(), true); };
    leading.maxShiftX = leading.maxShiftY = maxShift;
    return tracker_.decide(leading, kScreen);
  }
  static std::span<const uint16_t> indices() {
    static const uint16_t quadIndices[] = {0, 1, 2, 2, 1, 3};
    return quadIndices;
  }
  void settleAtHome() {
    for (int n = 0; n < 10 && tracker_.pictureBatches() == 0; ++n) {
      if (frame(kHome, kHome2).capture > 0) tracker_.captured();
    }
    ASSERT_EQ(tracker_.pictureBatches(), 2u);
  }

  static constexpr Vec2 kHome{10, 20}, kHome2{100, 200};
  DrawState state_;
  std::vector<std::vector<Vertex2D>> batches_;
  BackdropTracker tracker_;
};

TEST_F(ShiftedPictureTest, ThePictureFollowsItsBatchesMovedTogether) {
  settleAtHome();
  // A rounding's difference between the two batches' moves is still one move.
  const float rounding = BackdropTracker::kShiftTolerance / 2;
  BackdropTracker::Decision moved = frame(kHome + Vec2(3, -2.5f), kHome2 + Vec2(3 + rounding, -2.5f));
  EXPECT_EQ(moved.reuse, 2u);
  EXPECT_EQ(moved.capture, 0u);
  EXPECT_FLOAT_EQ(moved.shiftX, 3);
  EXPECT_FLOAT_EQ(moved.shiftY, -2.5f);
  BackdropTracker::Decision back = frame(kHome, kHome2);
  EXPECT_EQ(back.reuse, 2u);
  EXPECT_EQ(back.shiftX, 0);
  EXPECT_EQ(back.shiftY, 0);
}

TEST_F(ShiftedPictureTest, NotWhenTheyMovedApartTooFarOrChanged) {
  struct Case {
    const char* what;
    Vec2 first, second;
    Color4B secondColor;
    float maxShift;
  } cases[] = {
      {"apart", kHome + Vec2(1, 0), kHome2 + Vec2(2, 0), {255, 255, 255, 255}, 4},
      {"past the margin", kHome + Vec2(5, 0), kHome2 + Vec2(5, 0), {255, 255, 255, 255}, 4},
      {"no margin", kHome + Vec2(1, 0), kHome2 + Vec2(1, 0), {255, 255, 255, 255}, 0},
      {"moved and recoloured", kHome + Vec2(1, 0), kHome2 + Vec2(1, 0), {255, 0, 255, 255}, 4},
  };
  for (const Case& c : cases) {
    tracker_.forget();
    settleAtHome();
    EXPECT_EQ(frame(c.first, c.second, c.secondColor, c.maxShift).reuse, 0u) << c.what;
  }
}

TEST(BackdropTrackerHash, EveryPartOfABatchCounts) {
  const std::vector<Vertex2D> vertices = {{0, 0, 0, 0, {255, 255, 255, 255}}, {10, 0, 1, 0, {255, 255, 255, 255}},
                                          {0, 10, 0, 1, {255, 255, 255, 255}}};
  const std::vector<uint16_t> indices = {0, 1, 2};
  const DrawState state;
  const uint64_t base = BackdropTracker::hashBatch(state, vertices, indices, false);
  EXPECT_EQ(BackdropTracker::hashBatch(state, vertices, indices, false), base);
  std::vector<Vertex2D> tinted = vertices;
  tinted[2].color.a = 254;
  EXPECT_NE(BackdropTracker::hashBatch(state, tinted, indices, false), base);
  DrawState additive;
  additive.blend = BlendFunc{1, 1};
  EXPECT_NE(BackdropTracker::hashBatch(additive, vertices, indices, false), base);
  const std::vector<uint16_t> turned = {0, 2, 1};
  EXPECT_NE(BackdropTracker::hashBatch(state, vertices, turned, false), base);
  EXPECT_DOUBLE_EQ(BackdropTracker::coveredArea(vertices, indices), 50);
}

}  // namespace
}  // namespace eng
