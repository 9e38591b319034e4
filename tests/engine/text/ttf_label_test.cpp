// TrueType labels through SDL2_ttf with the system's Liberation Sans (as "Arial"): measuring, wrapping in
// a box (also text without spaces), alignment of the rasterised text, and the fallback log for a missing
// face. Skipped when the fonts are not installed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture2D.h"
#include "engine/text/Label.h"
#include "engine/text/ttf/TtfRasterizer.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Checks TrueType labels through numbers taken from the rasterised bitmap and through recorded
// renderer calls, without comparing pictures. The fixture installs a rasteriser for all labels,
// but only once "Arial" has resolved to Liberation Sans, because the expected ranges depend on
// that face. Tests then read a label's size, lines or bitmap, and inkOf reduces the bitmap to the
// bounds of its visible pixels. Those bounds start inside out, so the first inked pixel sets all
// four sides, and a blank image is recognisable by a right edge of -1.
struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Scans a row-major image with one coverage value per pixel: in a bitmap 580 wide, x 3 in row 2 is
// entry 1163. Values up to 128 are ignored, so faint smoothed edges do not widen the box. The
// right and bottom bounds are inclusive.
InkBox inkOf(const GlyphBitmap& image) {
  InkBox box;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.coverage[size_t(y) * size_t(image.width) + size_t(x)] > 128) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

class TtfLabelTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    rasterizer_ = TtfRasterizer::create();
    // A skip here leaves SetUp at once and the test body does not run, but TearDown still does, so
    // it has to cope with a rasteriser that was never installed.
    if (!rasterizer_) GTEST_SKIP() << "SDL2_ttf did not start";
    std::string path = rasterizer_->resolveFont("Arial");
    if (path.find("Liberation") == std::string::npos) GTEST_SKIP() << "Liberation Sans is not installed";
    setFontRasterizer(rasterizer_);
  }
  void TearDown() override {
    // The rasteriser is shared by all labels; removing it returns later tests in the same program
    // to the fixed fallback metrics.
    setFontRasterizer(nullptr);
    setLogSink(nullptr);
    EngineFixture::TearDown();
  }
  std::shared_ptr<TtfRasterizer> rasterizer_;
};

TEST_F(TtfLabelTest, MeasuresAndRastersOneLine) {
  Label* label = Label::createWithSystemFont("Hello world", "Arial", 38);
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isBitmapFont());
  Size size = label->getContentSize();
  // Eleven characters at roughly half of 38 come to about 209, well inside the limits.
  EXPECT_GT(size.width, 150);  // about 0.5 em a glyph in a metric-compatible face
  EXPECT_LT(size.width, 250);
  EXPECT_NEAR(size.height, 38 * 1.15, 4);
  const GlyphBitmap& image = label->getTextBitmap();
  // The bitmap needs whole pixels, so a fractional width is rounded up; rounding down could cut
  // the last column.
  EXPECT_EQ(image.width, int(std::ceil(size.width)));
  InkBox ink = inkOf(image);
  // Ink has to come within 6 pixels of both sides, which shows that the text fills the width it
  // was measured at.
  EXPECT_LT(ink.left, 6);
  EXPECT_GT(ink.right, image.width - 6);
}

TEST_F(TtfLabelTest, WrapsInsideTheBoxAlsoWithoutSpaces) {
  const Size box(600, 210);
  Label* words = Label::createWithTTF("Would you rate us five stars? It helps a lot and takes a moment.", "Arial", 38,
                                      box, TextHAlignment::CENTER, TextVAlignment::CENTER);
  // Sixty letters with no space leave no word boundary to use, so the wrapper has to split between
  // characters.
  Label* solid = Label::createWithTTF(std::string(60, 'W'), "Arial", 38, box, TextHAlignment::CENTER,
                                      TextVAlignment::CENTER);
  for (Label* label : {words, solid}) {
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), box);
    EXPECT_GE(label->getLineCount(), 2u);
    for (size_t i = 0; i < label->getLineCount(); ++i) EXPECT_LE(label->getLineWidth(i), 600);
  }
  // The space at which the line was broken must not stay at its end, where it would shift centred
  // text.
  EXPECT_EQ(words->getLine(0).back() != ' ', true);
  std::string joined;
  for (size_t i = 0; i < solid->getLineCount(); ++i) joined += solid->getLine(i);
  EXPECT_EQ(joined, std::string(60, 'W'));  // broken between characters, nothing lost
}

TEST_F(TtfLabelTest, CentredTextSitsInTheMiddleOfItsBox) {
  Label* label = Label::createWithTTF("Thanks", "Arial", 40, Size(580, 400), TextHAlignment::CENTER,
                                      TextVAlignment::CENTER);
  const GlyphBitmap& image = label->getTextBitmap();
  ASSERT_EQ(image.width, 580);
  ASSERT_EQ(image.height, 400);
  InkBox ink = inkOf(image);
  // The middle of a 580 x 400 box is (290, 200). The vertical tolerance is wider because "Thanks"
  // has tall letters but none that reach below the baseline, so its ink is not centred within its
  // line.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 290, 6);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 200, 12);
  label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
  // The bitmap is fetched again because the new alignment moves the text within it. Rows count
  // downwards, so text at the bottom has a large y.
  InkBox moved = inkOf(label->getTextBitmap());
  EXPECT_GT(moved.right, 570);
  EXPECT_GT(moved.bottom, 380);
}

TEST_F(TtfLabelTest, DrawsOneTexturedQuadThroughTheRenderer) {
  struct Capture : Renderer {
    // Counts uploads and returns a real texture, so the label has something to keep and bind in
    // its next draw.
    Texture2D* createTexture(int w, int h, const uint8_t* rgba) override {
      ++created;
      size = Size(float(w), float(h));
      return Texture2D::create("text", w, h);
    }
    void drawTriangles(const Node&, const DrawState& state, const Vertex2D*, size_t count, const uint16_t*,
                       size_t) override {
      textured = state.texture != nullptr;
      vertices = count;
    }
    int created = 0;
    Size size;
    bool textured = false;
    size_t vertices = 0;
  } renderer;
  Label* label = Label::createWithSystemFont("Go", "Arial", 32);
  label->draw(renderer, AffineTransform::identity());
  // The second draw must reuse the first one's texture; the count below would be 2 if each frame
  // uploaded again.
  label->draw(renderer, AffineTransform::identity());
  EXPECT_EQ(renderer.created, 1);  // uploaded once, until the text changes
  EXPECT_TRUE(renderer.textured);
  EXPECT_EQ(renderer.vertices, 4u);
  // New text makes the kept texture stale, so the next draw has to upload once more.
  label->setString("Stop");
  label->draw(renderer, AffineTransform::identity());
  EXPECT_EQ(renderer.created, 2);
}

TEST_F(TtfLabelTest, MissingFaceFallsBackWithOneClearLogLine) {
  std::vector<std::string> lines;
  // Set before the label is made, so that a message logged during its creation is caught. It
  // refers to a local vector, and TearDown removes it.
  setLogSink([&](const std::string& line) { lines.push_back(line); });
  Label* label = Label::createWithSystemFont("x", "No Such Face Anywhere", 30);
  ASSERT_NE(label, nullptr);
  // The label stays usable: a substitute face still gives the text a width.
  EXPECT_GT(label->getContentSize().width, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("'No Such Face Anywhere' is not installed"), std::string::npos) << lines[0];
  // Emptied so that the last check sees only what the Arial label logs.
  lines.clear();
  Label::createWithSystemFont("y", "Arial", 30);
  EXPECT_TRUE(lines.empty());  // Liberation Sans is the expected stand-in, not a surprise
}

}  // namespace
}  // namespace eng
