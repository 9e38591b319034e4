// The asset decoder's tag rules, alone and as the file loader's hook, and the frame lookup that never fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/ShellFixture.h"
#include "engine/core/FileLoader.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace {

// Runs the decode functions on hand-built byte buffers and compares the size and bytes they leave,
// then installs one of them in the shared file loader and reads scratch assets through it. The
// encoded input comes from scramble(), which is the decoder's mirror image, so no encoded asset
// has to be kept. The remaining tests ask for sprite frames under cached, on-disk, empty and
// missing names. Tests that reach the shared loader or caches run on ZubHelperFiles; the pure
// decode tests work on local buffers and need no fixture.
constexpr int kKey = 0x12345A;  // only the low byte, 0x5A, scrambles
const std::string kTag = "dataencrypto";

// XOR undoes itself, so decoding with the same mask restores the text: 'P' is 0x50, becomes 0x0A
// under 0x5A, and 0x0A ^ 0x5A is 0x50 again. The tag is added after the loop and so stays
// readable.
std::string scramble(const std::string& plain, unsigned char mask) {
  std::string out = plain;
  for (char& c : out) c = char(static_cast<unsigned char>(c) ^ mask);
  return out + kTag;
}

struct DecodeCase {
  const char* name;
  std::string input;
  std::string expected;  // the bytes up to the resulting size
};

}  // namespace

TEST(ZubDataDecode, AppliesTheTagRules) {
  std::string oneOff = "xx" + kTag;
  // Fourteen bytes, long enough to hold the tag, yet the last one differs in case only; the
  // comparison must be exact and leave both size and bytes alone.
  oneOff.back() = 'O';
  const std::vector<DecodeCase> cases = {
      {"exactly the tag", kTag, ""},
      {"scrambled text", scramble("PNG\x01\xff", 0x5A), "PNG\x01\xff"},
      {"tag with one byte off", oneOff, oneOff},
      {"shorter than the tag", "ataencrypto", "ataencrypto"},
      {"empty", "", ""},
      {"tag not at the end", kTag + "x", kTag + "x"},
  };
  for (const DecodeCase& c : cases) {
    std::vector<unsigned char> buffer(c.input.begin(), c.input.end());
    buffer.push_back(0xEE);  // the spare byte the file loader provides
    // In and out: it goes in without the spare byte and comes back without the tag. The scrambled
    // case goes in as 17 and returns as 5.
    size_t size = c.input.size();
    zub_DataDecodeFun("any.png", buffer.data(), &size, kKey);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + long(size)), c.expected) << c.name;
  }
}

TEST(ZubDataDecode, PlistVariantTerminatesOnlyDecodedText) {
  std::string input = scramble("<plist/>", 0x5A);
  std::vector<unsigned char> buffer(input.begin(), input.end());
  buffer.push_back(0xEE);
  size_t size = input.size();
  zub_DataDecodeFun_plist("a.plist", buffer.data(), &size, kKey);
  ASSERT_EQ(size, 8u);
  // Reading up to a zero byte only works if the decoder wrote one at index 8, where the tag's 'd'
  // stood before.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "<plist/>");

  std::vector<unsigned char> plain = {'a', 'b', 'c', 0xEE};
  size_t plainSize = 3;
  zub_DataDecodeFun_plist("a.plist", plain.data(), &plainSize, kKey);
  EXPECT_EQ(plainSize, 3u);
  EXPECT_EQ(plain[3], 0xEE) << "a plain buffer is not touched, not even past its end";

  // No spare byte here: with the size cut from 12 to 0, the terminator lands on index 0, inside
  // the buffer.
  std::vector<unsigned char> onlyTag(kTag.begin(), kTag.end());
  size_t tagSize = onlyTag.size();
  zub_DataDecodeFun_plist("a.plist", onlyTag.data(), &tagSize, kKey);
  EXPECT_EQ(tagSize, 0u);
  EXPECT_EQ(onlyTag[0], 0);
}

TEST(ZubDataDecode, NullArgumentsAreIgnored) {
  size_t size = 12;
  zub_DataDecodeFun("x.png", nullptr, &size, kKey);
  EXPECT_EQ(size, 12u);
  unsigned char byte = 'a';
  zub_DataDecodeFun_plist("x.png", &byte, nullptr, kKey);
  EXPECT_EQ(byte, 'a');
}

class ZubHelperFiles : public ShellFixture {};

TEST_F(ZubHelperFiles, FileLoaderHookUnscramblesOnlyItsExtensions) {
  writeAsset("img/a.png", scramble("picture", 0x5A));
  writeAsset("img/b.jpg", "plain jpeg");
  // No key is set for txt, so this file must come back still scrambled and with its tag.
  writeAsset("img/c.txt", scramble("text", 0x5A));
  eng::FileLoader& files = eng::FileLoader::shared();
  files.setDecodeFunction(zub_DataDecodeFun);
  files.setDecodeKey("png", kKey);
  files.setDecodeKey("jpg", kKey);
  auto png = files.readBytes("img/a.png");
  auto jpg = files.readBytes("img/b.jpg");
  auto txt = files.readBytes("img/c.txt");
  ASSERT_TRUE(png && jpg && txt);
  EXPECT_EQ(std::string(png->begin(), png->end()), "picture");
  EXPECT_EQ(std::string(jpg->begin(), jpg->end()), "plain jpeg");
  EXPECT_EQ(std::string(txt->begin(), txt->end()), scramble("text", 0x5A));
}

TEST_F(ZubHelperFiles, SpriteFrameLookupNeverGivesNull) {
  registerPlaceholderFrames({"cached.png"}, eng::Size(40, 30));
  writeAsset("img/file.png", "not decodable headless");
  for (const std::string name : {"cached.png", "img/file.png", "", "img/missing.png"}) {
    eng::SpriteFrame* frame = zub_GetSpriteFrame(name);
    ASSERT_NE(frame, nullptr) << name;
    EXPECT_EQ(frame->getName(), name);
  }
  // Compares pointers: a cached name yields the cache's own frame, not a copy.
  EXPECT_EQ(zub_GetSpriteFrame("cached.png"), eng::SpriteFrameCache::shared().getSpriteFrameByName("cached.png"));
  EXPECT_EQ(zub_GetSpriteFrame("cached.png")->getOriginalSize(), eng::Size(40, 30));
  EXPECT_EQ(zub_GetSpriteFrame("img/missing.png")->getOriginalSize(), eng::Size());
}

TEST_F(ZubHelperFiles, SpriteFrameLookupFallsBackToTheImageFile) {
  writeAsset("img/file.png", "pixels");
  eng::TextureCache::shared().setLoader([](const std::string& path) { return eng::Texture2D::create(path, 64, 32); });
  eng::SpriteFrame* frame = zub_GetSpriteFrame("img/file.png");
  eng::TextureCache::shared().setLoader(nullptr);
  ASSERT_NE(frame->getTexture(), nullptr);
  EXPECT_EQ(frame->getOriginalSize(), eng::Size(64, 32));
  EXPECT_EQ(frame->getRect(), eng::Rect(0, 0, 64, 32));
}
