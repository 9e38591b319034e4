// Bitmap fonts hold the glyphs their labels show; every sound decodes, fits its time limit and does not clip.
#include "tools/asset_test_support.h"

#include "core/Output.h"
#include "fonts/BitmapFont.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace fs = std::filesystem;
using namespace assetgen;
using namespace assetgen::testing;

namespace {

TEST(BitmapFonts, HoldEveryGlyphTheirLabelsShowInsideTheirPage) {
  int fonts = 0;
  for (const NameEntry& e : loadNameList()) {
    // The "glyphs" attribute is what marks an entry as a font; all other names are passed over.
    if (!e.attributes.count("glyphs")) continue;
    SCOPED_TRACE(e.name);
    FntFile fnt;
    ASSERT_TRUE(parseFnt(readText(assetsDir() / e.name), fnt)) << "does not parse";
    ASSERT_EQ(fnt.pageFiles.size(), 1u);
    // The page file name is relative to the folder of the font description, not to the asset root.
    const Image page = loadImageFile((assetsDir() / e.name).parent_path() / fnt.pageFiles[0], assetKey());
    ASSERT_FALSE(page.empty()) << "page does not decode";
    EXPECT_EQ(page.width(), fnt.scaleW);
    EXPECT_EQ(page.height(), fnt.scaleH);
    EXPECT_GT(fnt.base, 0);
    EXPECT_GE(fnt.lineHeight, fnt.base);
    for (char c : e.attributes.at("glyphs")) {
      // The cast keeps bytes above 127 from turning into negative keys where char is signed. Each
      // byte of the attribute counts as one glyph.
      auto it = fnt.glyphs.find(static_cast<unsigned char>(c));
      ASSERT_NE(it, fnt.glyphs.end()) << "no glyph '" << c << "'";
      const FntGlyph& g = it->second;
      EXPECT_GT(g.width, 0) << c;
      EXPECT_GT(g.xadvance, 0) << c;
      EXPECT_LE(g.x + g.width, fnt.scaleW) << c;
      EXPECT_LE(g.y + g.height, fnt.scaleH) << c;
    }
    ++fonts;
  }
  // The fixed count stops the test from passing with nothing checked if entries lose their
  // attribute.
  EXPECT_EQ(fonts, 6);
}

// The columns of a glyph's image, in pen coordinates, that hold solid ink or outline (shadow and glow left
// out): [first, last].
std::pair<int, int> solidColumns(const Image& page, const FntGlyph& g) {
  page.flush();
  // This is an empty range, first greater than last. If no pixel is solid it is returned that way,
  // and the caller's ASSERT_LE catches it.
  int first = g.width, last = -1;
  for (int y = g.y; y < g.y + g.height; ++y) {
    const uint32_t* row = page.row(y);
    for (int x = g.x; x < g.x + g.width; ++x) {
      // The top byte is alpha; anything below 200 of 255 is taken for shadow or glow.
      if ((row[x] >> 24) < 200) continue;
      first = std::min(first, x - g.x);
      last = std::max(last, x - g.x);
    }
  }
  // Adding xoffset moves image columns to pen coordinates: solid columns 2 to 9 with an offset of
  // -1 become 1 to 8.
  return {first + g.xoffset, last + g.xoffset};
}

// Each glyph advances by its own width: "117" reads as one number, neither touching nor spread apart.
TEST(BitmapFonts, EachGlyphAdvancesByItsOwnInk) {
  for (const NameEntry& e : loadNameList()) {
    if (!e.attributes.count("glyphs")) continue;
    SCOPED_TRACE(e.name);
    FntFile fnt;
    ASSERT_TRUE(parseFnt(readText(assetsDir() / e.name), fnt));
    const Image page = loadImageFile((assetsDir() / e.name).parent_path() / fnt.pageFiles[0], assetKey());
    ASSERT_FALSE(page.empty());
    EXPECT_LT(fnt.glyphs['1'].xadvance, fnt.glyphs['0'].xadvance) << "a narrow digit takes less room";
    for (char c : std::string("0123456789+")) {
      const FntGlyph& g = fnt.glyphs[static_cast<unsigned char>(c)];
      const auto [first, last] = solidColumns(page, g);
      ASSERT_LE(first, last) << c << " has no solid ink";
      const int solid = last - first + 1;
      EXPECT_GE(first, 0) << c << " starts left of its pen";
      EXPECT_LE(last, g.xadvance) << c << " runs into the next glyph";
      // The allowance is a quarter of the ink width but at least 8 pixels: 40 solid columns allow
      // 10 spare, while 20 allow 8, not 5.
      EXPECT_LE(g.xadvance - solid, std::max(8, solid / 4)) << c << ": too much air after it";
    }
  }
}

TEST(BitmapFonts, MalformedDescriptionsAreRejected) {
  FntFile fnt;
  EXPECT_FALSE(parseFnt("", fnt));
  EXPECT_FALSE(parseFnt("common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n", fnt)) << "no page line";
  // This case and the next each parse into a fresh FntFile, so fields left by an earlier attempt
  // cannot affect the result.
  FntFile partial;
  EXPECT_FALSE(parseFnt("common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\n"
                        "char id=48 x=1 y=2 width=3\n",
                        partial))
      << "char line without its fields";
  FntFile good;
  // The accepted text also covers spaces inside quoted values and a negative offset, both of which
  // must survive parsing.
  EXPECT_TRUE(parseFnt("info face=\"x y\" size=10\ncommon lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n"
                       "page id=0 file=\"a b.png\"\nchars count=1\n"
                       "char id=48 x=1 y=2 width=3 height=4 xoffset=-1 yoffset=0 xadvance=5 page=0 chnl=15\n",
                       good));
  EXPECT_EQ(good.pageFiles[0], "a b.png");
  EXPECT_EQ(good.glyphs[48].xoffset, -1);
}

// The audio device is opened once for the suite and closed in reverse order, the mixer before SDL
// itself.
class Sounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // This must run before SDL_Init, which reads the variable. The final 0 keeps a driver already
    // set in the environment; otherwise the dummy one lets the test run without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
};

TEST_F(Sounds, EveryEffectDecodesStaysUnderItsLimitAndDoesNotClip) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  // Mix_LoadWAV converts each sound to the device format, so this assertion is what justifies
  // reading the chunk as int16_t below.
  ASSERT_EQ(format, AUDIO_S16SYS);
  int sounds = 0;
  for (const NameEntry& e : loadNameList()) {
    if (!e.attributes.count("max-seconds")) continue;
    SCOPED_TRACE(e.name);
    Mix_Chunk* chunk = Mix_LoadWAV((assetsDir() / e.name).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const size_t samples = chunk->alen / sizeof(int16_t);
    // alen counts bytes and the samples of all channels together. At 44100 Hz mono, 88200 bytes
    // are 44100 samples, or one second.
    const double seconds = static_cast<double>(samples) / channels / frequency;
    EXPECT_LT(seconds, std::stod(e.attributes.at("max-seconds")));
    EXPECT_GT(seconds, 0.03);
    const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
    int peak = 0;
    // Widening to int first matters for -32768, whose absolute value does not fit in 16 bits.
    for (size_t i = 0; i < samples; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
    EXPECT_LT(peak, 32000) << "clipped";
    EXPECT_GT(peak, 8000) << "too quiet to hear";
    Mix_FreeChunk(chunk);
    ++sounds;
  }
  EXPECT_EQ(sounds, 21);
}

}  // namespace
