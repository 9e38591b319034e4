// Label layout: bitmap-font metrics, word and character wrapping, alignment in a box, and broken font files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileLoader.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Every glyph is 10 wide with an advance of 12, except 'W' (advance 20); lines are 30 high.
std::string testFont() {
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
    x += 12;
  }
  fnt += "kernings count=1\nkerning first=97 second=118 amount=-2\n";  // "av"
  return fnt;
}

class LabelTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    BitmapFont::clearCache();
    dir_ = std::filesystem::temp_directory_path() / ("fx_labels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "fonts");
    std::ofstream(dir_ / "fonts/test.fnt") << testFont();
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
  EXPECT_EQ(label->getContentSize(), Size(36, 30));
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
  label->setString("av\nW");
  EXPECT_EQ(label->getLineCount(), 2u);
  EXPECT_EQ(label->getLineWidth(0), 22);  // kerning pulls v in
  EXPECT_EQ(label->getContentSize(), Size(22, 60));
  label->setString("");
  EXPECT_EQ(label->getContentSize(), Size(0, 0));
  label->setString("\x01\xff");  // unknown characters fall back to '?'
  EXPECT_EQ(label->getContentSize().width, 24);
}

struct WrapCase {
  const char* text;
  float width;
  std::vector<std::string> lines;
};

TEST_F(LabelTest, WrapsAtSpacesAndBreaksWordsThatDoNotFit) {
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
    label->setDimensions(Size(c.width, 0));
    std::vector<std::string> lines;
    for (size_t i = 0; i < label->getLineCount(); ++i) lines.push_back(label->getLine(i));
    EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
  }
}

TEST_F(LabelTest, WideCharactersBreakBetweenEachOther) {
  Label* label = Label::createWithTTF("\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c", "NoSuchFont", 20,
                                      Size(45, 0));
  ASSERT_NE(label, nullptr);
  // Without a rasteriser TrueType text uses fixed metrics: wide characters are one font size wide.
  EXPECT_EQ(label->getLineCount(), 2u);
  EXPECT_EQ(label->getLine(0), "\xe4\xbd\xa0\xe5\xa5\xbd");
  EXPECT_EQ(label->getContentSize(), Size(45, 48));
}

TEST_F(LabelTest, AlignsLinesInsideTheBox) {
  Label* label = Label::createWithBMFont("fonts/test.fnt", "ab");
  label->setDimensions(Size(100, 90));
  EXPECT_EQ(label->getContentSize(), Size(100, 90));
  NullRenderer renderer;
  label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
  EXPECT_EQ(label->getLineCount(), 1u);
  EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::RIGHT);
}

TEST_F(LabelTest, BrokenFontFilesGiveNull) {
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
  EXPECT_EQ(Label::createWithBMFont("fonts/missing.fnt", "x"), nullptr);
}

}  // namespace
}  // namespace eng
