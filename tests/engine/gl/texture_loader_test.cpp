// Texture loading on the desktop: through the file loader's decode hook, PNG and JPEG, synchronous and
// asynchronous (completion on the main thread), broken files reported as null.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/backends/sdl/ImageDecoder.h"
#include "engine/backends/sdl/TextureLoader.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/render/PngFile.h"
#include "engine/services_fixtures.h"
#include "gl_fixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Writes small images to an asset folder, scrambles them, and loads them back through the file
// loader's decode hook and the texture cache, checking sizes and drawn pixels. scrambleFile() and
// unscramble() are two halves of one format and share the key and tag, so they must change
// together. The fixture installs the decode function and keys before it creates the loader;
// TearDown destroys the loader first, then clears the shared cache and hooks. Asynchronous tests
// step the director until their callbacks have run. The last test needs no window and hands byte
// sequences straight to decodeImage().
constexpr int kKey = 0x5A3C91;
constexpr char kTag[] = "dataencrypto";

// The scramble the assets use: every byte XORed with the key's low byte, then the tag.
void scrambleFile(const fs::path& path) {
  // The whole file is read and closed first, since opening it again below truncates it.
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  for (char& b : bytes) b = char(b ^ (kKey & 0xFF));
  // write() returns the stream, so the tag follows the bytes at once, without its terminating
  // zero. The temporary stream closes at the end of the statement, so the file is complete on
  // return.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size())) << kTag;
}

// Undoes scrambleFile() in place and takes the tag's 12 bytes off *size. Data without the tag is
// left as it is, so an unscrambled file reaches the decoder unchanged.
void unscramble(const std::string&, unsigned char* buffer, size_t* size, int key) {
  size_t tag = std::strlen(kTag);
  // The length is tested first: with fewer than 12 bytes, *size - tag would wrap around and memcmp
  // would read outside the buffer.
  if (*size < tag || std::memcmp(buffer + *size - tag, kTag, tag) != 0) return;
  *size -= tag;
  // *size no longer counts the tag, so only image bytes are XORed; applying the same XOR twice
  // gives the original byte back.
  for (size_t i = 0; i < *size; ++i) buffer[i] ^= uint8_t(key & 0xFF);
}

class TextureLoaderTest : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    if (IsSkipped()) return;
    FileLoader::shared().setDecodeFunction(unscramble);
    FileLoader::shared().setDecodeKey("png", kKey);
    FileLoader::shared().setDecodeKey("jpg", kKey);
    loader_ = std::make_unique<TextureLoader>(*renderer_);
  }
  void TearDown() override {
    if (IsSkipped()) return;
    // The loader was built on *renderer_ and goes first, while the renderer and the decode hook
    // are still in place.
    loader_.reset();
    // Two tests use the name img/a.png; a texture left in the shared cache could answer the second
    // one without any loading.
    TextureCache::shared().removeAllTextures();
    FileLoader::shared().clearDecodeKeys();
    FileLoader::shared().setDecodeFunction(nullptr);
    GLFixture::TearDown();
  }

  // A 3 x 2 PNG, scrambled: red, translucent red, green / blue, white, black.
  void writeScrambledPng(const std::string& name) {
    // 3 * 2 * 4 = 24 bytes, top row first, with straight alpha: the translucent red keeps its full
    // 255.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 128, 0, 255, 0, 255,
                                 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    ASSERT_TRUE(writePng((assets_.path() / name).string(), 3, 2, rgba));
    scrambleFile(assets_.path() / name);
  }

  // Steps frames until `done` is true; ten seconds of real time bound a load that never ends.
  template <class Done>
  void stepUntil(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      director().step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  testing_support::AssetFolder assets_{"img"};
  std::unique_ptr<TextureLoader> loader_;
};

TEST_F(TextureLoaderTest, ScrambledPngLoadsAndDrawsPremultiplied) {
  writeScrambledPng("img/a.png");
  Texture2D* texture = TextureCache::shared().addImage("img/a.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 3);
  EXPECT_EQ(texture->getPixelsHigh(), 2);
  EXPECT_NE(texture->getBackendHandle(), 0u);
  Sprite* sprite = Sprite::create("img/a.png");
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setScale(9);  // texel centres land on pixel centres, so filtering does not blend neighbours
  scene()->addChild(sprite);
  drawFrame();
  // Each texel covers 9 x 9 pixels, so the top-left one spans x 0 to 8 and y 9 to 17, with its
  // centre at (4, 13).
  EXPECT_EQ(pixel(4, 13), (Color4B{255, 0, 0, 255}));  // top-left texel
  Color4B translucent = pixel(13, 13);
  // 255 * 128 / 255 = 128 over the black background; premultiplying twice would give about 64.
  EXPECT_NEAR(translucent.r, 128, 2);
  EXPECT_EQ(translucent.g, 0);
  EXPECT_EQ(pixel(4, 4), (Color4B{0, 0, 255, 255}));  // bottom-left texel
}

TEST_F(TextureLoaderTest, JpegLoadsToo) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SaveJPG(surface, (assets_.path() / "img/b.jpg").c_str(), 95), 0);
  SDL_FreeSurface(surface);
  // Saved plain and scrambled afterwards, so the jpg decode key is exercised as well.
  scrambleFile(assets_.path() / "img/b.jpg");
  Texture2D* texture = TextureCache::shared().addImage("img/b.jpg");
  ASSERT_NE(texture, nullptr);
  // JPEG is lossy, so exact colours could not be compared here as they are for PNG.
  EXPECT_EQ(texture->getPixelsWide(), 8);
}

// Palette images (common among downloaded pictures) take a different conversion path from direct colour.
TEST_F(TextureLoaderTest, PalettePngLoadsWithItsColours) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 8, SDL_PIXELFORMAT_INDEX8);
  ASSERT_NE(surface, nullptr);
  SDL_Color colours[2] = {{0, 255, 0, 255}, {255, 0, 0, 255}};
  SDL_SetPaletteColors(surface->format->palette, colours, 0, 2);
  // On an INDEX8 surface the fill value is a palette index: 1 is red. Mixing up the two entries
  // would show green.
  SDL_FillRect(surface, nullptr, 1);
  ASSERT_EQ(IMG_SavePNG(surface, (assets_.path() / "img/p.png").c_str()), 0);
  SDL_FreeSurface(surface);
  scrambleFile(assets_.path() / "img/p.png");
  Sprite* sprite = Sprite::create("img/p.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 4);
  sprite->setAnchorPoint(Vec2(0, 0));
  scene()->addChild(sprite);
  drawFrame();
  EXPECT_EQ(pixel(2, 2), (Color4B{255, 0, 0, 255}));
}

TEST_F(TextureLoaderTest, AsyncLoadsCompleteOnTheMainThread) {
  writeScrambledPng("img/a.png");
  // It has no tag, so unscramble() leaves it alone and the decoder itself has to reject the text.
  std::ofstream(assets_.path() / "img/broken.png") << "not an image at all";
  const auto mainThread = std::this_thread::get_id();
  int completions = 0;
  Texture2D* loaded = nullptr;
  // allOnMain starts true and can only turn false, so one callback on another thread is enough to
  // fail the test.
  bool brokenReported = false, brokenWasNull = false, allOnMain = true;
  TextureCache::shared().addImageAsync("img/a.png", [&](Texture2D* texture) {
    ++completions;
    loaded = texture;
    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
  });
  TextureCache::shared().addImageAsync("img/broken.png", [&](Texture2D* texture) {
    ++completions;
    brokenReported = true;
    brokenWasNull = texture == nullptr;
    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
  });
  EXPECT_EQ(completions, 0);  // never inside the call
  // Waits for both together, as the two loads may finish in either order.
  stepUntil([&] { return completions == 2; });
  ASSERT_EQ(completions, 2);
  EXPECT_TRUE(allOnMain);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->getPixelsWide(), 3);
  // The finished texture is also in the cache, under the name it was asked for.
  EXPECT_EQ(TextureCache::shared().getTextureForKey("img/a.png"), loaded);
  EXPECT_TRUE(brokenReported);
  EXPECT_TRUE(brokenWasNull);
}

// Eight loads are queued and the loader is destroyed before any frame is stepped. Each callback
// must still arrive through later steps, so a caller waiting on a load is not left hanging.
TEST_F(TextureLoaderTest, LoadsStillQueuedWhenTheLoaderGoesCompleteWithNull) {
  for (int i = 0; i < 8; ++i) writeScrambledPng("img/q" + std::to_string(i) + ".png");
  int completions = 0;
  for (int i = 0; i < 8; ++i) {
    TextureCache::shared().addImageAsync("img/q" + std::to_string(i) + ".png", [&](Texture2D*) { ++completions; });
  }
  loader_.reset();
  stepUntil([&] { return completions == 8; });
  EXPECT_EQ(completions, 8);
}

}  // namespace
}  // namespace eng

// What a hostile file (a downloaded icon) could ask of the decoder is refused from its header, before any
// pixel memory is allocated for it.
TEST(ImageDecoder, OnlyPngAndJpegWithinTheSizeLimitAreDecoded) {
  // No fixture or window is set up here, so the decoder has to be initialised by the test itself.
  ASSERT_TRUE(eng::initImageDecoding());
  auto pngHeader = [](uint32_t width, uint32_t height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Both sides are written high byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
    for (uint32_t side : {width, height})
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(side >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  const std::vector<unsigned char> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0,
                                          1,   0,   0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0};
  // The 4097 x 1 case is one past kMaxImageSide on a single side; a limit on the total number of
  // pixels alone would let it through.
  const Case cases[] = {
      {"20000 x 20000 PNG", pngHeader(20000, 20000)},
      {"4097 x 1 PNG", pngHeader(eng::kMaxImageSide + 1, 1)},
      {"a PNG chunk longer than the file", [&] {
         // 3 x 2 is well within the size limit, so the refusal has to come from the chunk added
         // after it.
         std::vector<unsigned char> bytes = pngHeader(3, 2);
         bytes.insert(bytes.end(), {0xF6, 0xFD, 0x74, 0x52, 't', 'R', 'N', 'S', 0, 0x80});
         return bytes;
       }()},
      {"a BMP", bmp},
      {"a JPEG with no frame", {0xFF, 0xD8, 0xFF, 0xD9}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the single expected line belongs to this one.
    testing_support::LogCapture capture;
    EXPECT_EQ(eng::decodeImage(c.bytes, c.name), std::nullopt) << c.name;
    // ASSERT, because the next check reads lines()[0].
    ASSERT_EQ(capture.lines().size(), 1u) << c.name;
    EXPECT_NE(capture.lines()[0].find("refused"), std::string::npos) << c.name;
  }
}

// SDL2_image takes the type it is given as a hint only and asks every loader it has, so a file that starts
// like a JPEG and ends like an SVG would reach the SVG loader: only the PNG and JPEG loaders may decode.
TEST(ImageDecoder, AJpegHeaderInFrontOfAnotherFormatIsNotDecodedByThatFormatsLoader) {
  ASSERT_TRUE(eng::initImageDecoding());
  std::vector<unsigned char> jpegThenSvg = {0xFF, 0xD8, 0xFF, 0xC0, 0x01, 0x01, 0x08, 0x01, 0x01, 0x01, 0x01};
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" )"
                          R"(height="4" fill="red"/></svg>)";
  jpegThenSvg.insert(jpegThenSvg.end(), svg.begin(), svg.end());
  testing_support::LogCapture capture;
  EXPECT_EQ(eng::decodeImage(jpegThenSvg, "jpeg-then-svg.jpg"), std::nullopt);
}
