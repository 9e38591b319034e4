// Label layout: bitmap-font metrics, word and character wrapping, alignment in a box, and broken font files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileLoader.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Every glyph is 10 wide with an advance of 12, except 'W' (advance 20); lines are 30 high.
std::string testFont() {
  // Builds a font description in text form, with character codes written as decimal ids. The tests
  // below take their expected numbers from these metrics, so a change here shifts widths, wrap
  // points and glyph positions.
  std::string fnt =
      "info face=\"Test\" size=24 bold=0\n"
      "common lineHeight=30 base=24 scaleW=256 scaleH=256 pages=1 packed=0\n"
      "page id=0 file=\"test.png\"\n"
      "chars count=30\n";
  int x = 0;
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz W?")) {
    int advance = c == 'W' ? 20 : 12;
    fnt += "char id=" + std::to_string(int(c)) + " x=" + std::to_string(x) + " y=0 width=" +
           (c == ' ' ? "0" : "10") + " height=20 xoffset=1 yoffset=4 xadvance=" + std::to_string(advance) +
           " page=0 chnl=15\n";
    // Page positions move by 12 for each character, whatever its advance, so 'a' sits at x 0 and
    // 'b' at x 12. The alignment test relies on the latter for its texture coordinate.
    x += 12;
  }
  fnt += "kernings count=1\nkerning first=97 second=118 amount=-2\n";  // "av"
  return fnt;
}

class LabelTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Parsed fonts are kept between labels, so the cache is emptied before and after each test to
    // make the font come from this test's files.
    BitmapFont::clearCache();
    // The process id keeps test processes running side by side out of each other's directory,
    // which TearDown deletes whole.
    dir_ = std::filesystem::temp_directory_path() / ("fx_labels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "fonts");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // label reads it.
    std::ofstream(dir_ / "fonts/test.fnt") << testFont();
    // Not real image data; the alignment test's loader creates its texture without decoding the
    // file.
    std::ofstream(dir_ / "fonts/test.png") << "page";
    FileLoader::shared().setSearchPaths({dir_.string()});
  }
  void TearDown() override {
    BitmapFont::clearCache();
    FileLoader::shared().setSearchPaths({});
    std::filesystem::remove_all(dir_);
    EngineFixture::TearDown();
  }
  std::filesystem::path dir_;
};

TEST_F(LabelTest, BitmapLabelSizeComesFromTheFontMetrics) {
  Label* label = Label::createWithBMFont("fonts/test.fnt", "abc");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isBitmapFont());
  EXPECT_EQ(label->getFontSize(), 24);
  // Three advances of 12 give 36, and one line gives 30.
  EXPECT_EQ(label->getContentSize(), Size(36, 30));
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
  label->setString("av\nW");
  EXPECT_EQ(label->getLineCount(), 2u);
  // 12 + 12 - 2 = 22. The second line, a single 'W', is 20 wide, so the first line sets the
  // label's width, and two lines of 30 make the height 60.
  EXPECT_EQ(label->getLineWidth(0), 22);  // kerning pulls v in
  EXPECT_EQ(label->getContentSize(), Size(22, 60));
  label->setString("");
  EXPECT_EQ(label->getContentSize(), Size(0, 0));
  label->setString("\x01\xff");  // unknown characters fall back to '?'
  // Two bytes, each replaced by a '?' with an advance of 12, make 24; dropping them would give 0.
  EXPECT_EQ(label->getContentSize().width, 24);
}

// One wrapping example: the text, the box width and the lines expected from it. A width of 0 means
// no limit, so only newlines break the text.
struct WrapCase {
  const char* text;
  float width;
  std::vector<std::string> lines;
};

TEST_F(LabelTest, WrapsAtSpacesAndBreaksWordsThatDoNotFit) {
  // Widths are sums of advances, spaces included. At 50, four letters take 48 and a fifth would
  // need 60, hence "abcd". In the last case "xx a" would also fit in 48, yet the long word first
  // moves to a line of its own and is split there.
  const WrapCase cases[] = {
      {"ab cd ef", 60, {"ab cd", "ef"}},          // 5 glyphs = 60 fits exactly
      {"ab cd ef", 59, {"ab", "cd", "ef"}},
      {"abcdefghij", 50, {"abcd", "efgh", "ij"}},  // no spaces: by characters
      {"ab    cd", 30, {"ab", "cd"}},              // runs of spaces vanish at the break
      {"ab\n\ncd", 0, {"ab", "", "cd"}},           // newlines always break, empty lines keep their height
      {"abc", 1, {"a", "b", "c"}},                 // narrower than a glyph: one per line, no endless loop
      {"xx abcdefgh", 50, {"xx", "abcd", "efgh"}},
  };
  for (const WrapCase& c : cases) {
    Label* label = Label::createWithBMFont("fonts/test.fnt", c.text);
    ASSERT_NE(label, nullptr);
    // Height 0 leaves the box open downwards, so only the width shapes the lines.
    label->setDimensions(Size(c.width, 0));
    std::vector<std::string> lines;
    for (size_t i = 0; i < label->getLineCount(); ++i) lines.push_back(label->getLine(i));
    EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
  }
}

TEST_F(LabelTest, WideCharactersBreakBetweenEachOther) {
  // Four characters of three UTF-8 bytes each, without spaces. At size 20 two of them take 40 of
  // the 45 available and a third would need 60, so the text breaks after the second.
  Label* label = Label::createWithTTF("\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c", "NoSuchFont", 20,
                                      Size(45, 0));
  ASSERT_NE(label, nullptr);
  // Without a rasteriser TrueType text uses fixed metrics: wide characters are one font size wide.
  EXPECT_EQ(label->getLineCount(), 2u);
  // Six bytes, which is two whole characters: a break must not fall inside a multi-byte sequence.
  EXPECT_EQ(label->getLine(0), "\xe4\xbd\xa0\xe5\xa5\xbd");
  // The width is that of the box, not the 40 of the text; the height is two lines of 24.
  EXPECT_EQ(label->getContentSize(), Size(45, 48));
}

// Keeps the quads a node hands over, so glyph placement can be checked without a GPU.
class CapturingRenderer : public Renderer {
 public:
  void drawTriangles(const Node&, const DrawState& state, const Vertex2D* vertices, size_t count, const uint16_t*,
                     size_t) override {
    texture = state.texture;
    // Copies the vertices so they can be examined after draw returns. A further call would replace
    // them, so this suits labels that draw in one batch.
    this->vertices.assign(vertices, vertices + count);
  }
  const Texture2D* texture = nullptr;
  std::vector<Vertex2D> vertices;
};

TEST_F(LabelTest, AlignsLinesInsideTheBoxAndDrawsFromThePage) {
  // The texture has the 256 x 256 size declared in the font, so page positions divide by 256 to
  // give texture coordinates.
  TextureCache::shared().setLoader([](const std::string& path) { return Texture2D::create(path, 256, 256); });
  struct Case {
    TextHAlignment h;
    TextVAlignment v;
    Vec2 firstGlyphBottomLeft;  // line "ab" is 24 wide and 30 high; glyph: xoffset 1, yoffset 4, 10 x 20
  };
  // With y pointing up, a box of 100 x 90 leaves 76 spare across, so the line starts at 0, 38 or
  // 76. Its top edge lies at 90, 60 or 30, and the glyph's bottom is 4 + 20 below that: 66, 36 or
  // 6.
  const Case cases[] = {
      {TextHAlignment::LEFT, TextVAlignment::TOP, {1, 90 - 4 - 20}},
      {TextHAlignment::CENTER, TextVAlignment::CENTER, {38 + 1, 60 - 4 - 20}},
      {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, {76 + 1, 30 - 4 - 20}},
  };
  for (const Case& c : cases) {
    Label* label = Label::createWithBMFont("fonts/test.fnt", "ab");
    label->setDimensions(Size(100, 90));
    label->setAlignment(c.h, c.v);
    EXPECT_EQ(label->getContentSize(), Size(100, 90));
    CapturingRenderer renderer;
    // Drawn directly with the identity transform, so the vertices stay in the label's own
    // coordinates and need no scene.
    label->draw(renderer, AffineTransform::identity());
    // Two glyphs of four vertices each; index 0 is the first glyph's bottom left corner and index
    // 4 the same corner of the second.
    ASSERT_EQ(renderer.vertices.size(), 8u);
    ASSERT_NE(renderer.texture, nullptr);
    EXPECT_EQ(renderer.texture->getPath(), FileLoader::shared().fullPathFor("fonts/test.png"));
    EXPECT_FLOAT_EQ(renderer.vertices[0].x, c.firstGlyphBottomLeft.x);
    EXPECT_FLOAT_EQ(renderer.vertices[0].y, c.firstGlyphBottomLeft.y);
    EXPECT_FLOAT_EQ(renderer.vertices[4].x - renderer.vertices[0].x, 12);  // second glyph one advance on
    EXPECT_FLOAT_EQ(renderer.vertices[4].u, 12 / 256.0f);
  }
}

TEST_F(LabelTest, BrokenFontFilesGiveNull) {
  // After the first entry, each text spoils a different field: a zero line height, a negative
  // glyph width, a glyph on an undeclared page, a page path that climbs out of its folder, an x
  // that is not a number, and a page id far out of range.
  const char* broken[] = {
      "",                                                                   // nothing
      "common lineHeight=0 base=1\npage id=0 file=\"a.png\"\nchar id=97 x=0 y=0 width=1 height=1\n",
      "common lineHeight=30\npage id=0 file=\"a.png\"\nchar id=97 x=0 y=0 width=-5 height=1\n",
      "common lineHeight=30\npage id=0 file=\"a.png\"\nchar id=97 x=0 y=0 width=1 height=1 page=3\n",
      "common lineHeight=30\npage id=0 file=\"../../etc/a.png\"\nchar id=97 x=0 y=0 width=1 height=1\n",
      "common lineHeight=30\npage id=0 file=\"a.png\"\nchar id=97 x=zz y=0 width=1 height=1\n",
      "common lineHeight=30\npage id=99999 file=\"a.png\"\nchar id=97 x=0 y=0 width=1 height=1\n",
  };
  for (const char* text : broken) EXPECT_EQ(BitmapFont::parse(text, ""), nullptr) << text;
  // A font file that cannot be found gives no label at all, unlike a sprite with a missing image,
  // which is created empty.
  EXPECT_EQ(Label::createWithBMFont("fonts/missing.fnt", "x"), nullptr);
}

}  // namespace
}  // namespace eng
