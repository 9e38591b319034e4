// The building blocks the formats rest on: the scramble, the packer, property lists, the key setting.
#include "core/Generator.h"
#include "core/Packer.h"
#include "core/Plist.h"
#include "core/Scramble.h"

#include <gtest/gtest.h>

#include <random>

using namespace assetgen;

namespace {

// The terminating NUL is not copied, so "dataencrypto" gives exactly 12 bytes, the length of the
// tag.
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Scramble, RoundTripsAndFollowsTheTagRule) {
  const Bytes plain = bytesOf("\x89PNG any bytes at all");
  const Bytes stored = scramble(plain, 0x5A3C91);
  ASSERT_EQ(stored.size(), plain.size() + 12);
  // The key 0x5A3C91 ends in 0x91, so the first byte 0x89 is stored as 0x89 ^ 0x91 = 0x18. The
  // next check reads the data back with 0x91 alone.
  EXPECT_EQ(stored[0], plain[0] ^ 0x91) << "only the key's low byte is used";
  EXPECT_EQ(unscramble(stored, 0x91), plain);
  struct Case {
    const char* what;
    Bytes stored;
    Bytes expected;
  };
  // Input without the full tag at its end must come back untouched. The last case ends in a zero
  // where the tag has the letter o.
  const Case cases[] = {
      {"the bare tag is an empty file", bytesOf("dataencrypto"), {}},
      {"shorter than the tag stays as it is", bytesOf("short"), bytesOf("short")},
      {"a tag differing in one byte is plain data", bytesOf("abcdataencrypt0"), bytesOf("abcdataencrypt0")},
  };
  for (const Case& c : cases) EXPECT_EQ(unscramble(c.stored, 0x91), c.expected) << c.what;
}

TEST(Packer, PlacesEveryRectangleApartInsideTheSmallestPage) {
  // The fixed seed makes the sizes the same on every run, and braces evaluate left to right, so
  // width is drawn before height. Widths run from 4 to 123, heights from 4 to 93.
  std::mt19937 random(7);
  std::vector<PackSize> sizes;
  for (int i = 0; i < 120; ++i) sizes.push_back({4 + static_cast<int>(random() % 120), 4 + static_cast<int>(random() % 90)});
  sizes.push_back({720, 250});
  const PackResult r = packRects(sizes, 2, 2048);
  ASSERT_TRUE(r.ok);
  EXPECT_LE(r.pageW, 2048);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto& a = r.placements[i];
    // One pixel, half of the padding of 2, must stay free along each page edge.
    EXPECT_TRUE(a.x >= 1 && a.y >= 1 && a.x + sizes[i].w <= r.pageW - 1 && a.y + sizes[i].h <= r.pageH - 1) << i;
    for (size_t j = i + 1; j < sizes.size(); ++j) {
      const auto& b = r.placements[j];
      // A gap of 2 on one axis is enough. With a.x = 1 and a width of 10, b.x must be at least 13
      // to pass on the first term.
      const bool apart = a.x + sizes[i].w + 2 <= b.x || b.x + sizes[j].w + 2 <= a.x || a.y + sizes[i].h + 2 <= b.y ||
                         b.y + sizes[j].h + 2 <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j << " are closer than the padding";
    }
  }
}

TEST(Packer, ReportsFramesThatCannotFit) {
  EXPECT_FALSE(packRects({{2049, 10}}, 2, 2048).ok);
  // Each square fits alone, but side by side or stacked they need 3000 pixels, beyond the 2048
  // limit.
  EXPECT_FALSE(packRects({{1500, 1500}, {1500, 1500}}, 2, 2048).ok);
  EXPECT_TRUE(packRects({}, 2, 2048).ok);
}

TEST(Plist, WritesEscapedTextThatReadsBackTheSame) {
  const PlistValue root = PlistDict{{"name <&> \"quoted\"", "¿Salir? <b>"}, {"count", 3}, {"scale", 0.25},
                                    {"negative zero", -0.0}, {"flag", true}, {"list", PlistArray{1, "two"}}};
  const std::string xml = writePlist(root);
  // Negative zero must be written without its sign. The search covers the whole text, so adding a
  // value such as -0.5 to the dictionary would trip it too.
  EXPECT_EQ(xml.find("-0"), std::string::npos);
  const auto back = parsePlist(xml);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back->find("name <&> \"quoted\"")->string(), "¿Salir? <b>");
  EXPECT_EQ(back->find("count")->integer(), 3);
  EXPECT_EQ(back->find("scale")->number(), 0.25);
  EXPECT_EQ(back->find("flag")->boolean(), true);
  EXPECT_EQ(back->find("list")->array()->size(), 2u);
  EXPECT_FALSE(parsePlist("<plist><dict><key>a</key></dict></plist>")) << "a key without a value";
  EXPECT_FALSE(parsePlist("not xml"));
}

TEST(AssetKey, AcceptsTheBuildSettingFormsAndRejectsJunk) {
  EXPECT_EQ(parseAssetKey("0x5A3C91"), 0x5A3C91u);
  EXPECT_EQ(parseAssetKey("145"), 145u);
  // "0x1ffffffff" needs 33 bits, so it is out of range rather than badly written; "12ab" has hex
  // digits without the 0x prefix.
  for (const char* junk : {"", "-1", "0x", "12ab", "0x1ffffffff", "key"}) EXPECT_FALSE(parseAssetKey(junk)) << junk;
}

}  // namespace
