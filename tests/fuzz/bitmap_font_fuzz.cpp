// libFuzzer target for bitmap fonts (.fnt text): parsing must not crash, a font it accepts must only name
// pages it has, and a label set in it must lay out and draw (wrapped and unwrapped) without fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"

namespace {

// Digits and signs as the score fonts use them, a wide character, a line break and runs of spaces.
constexpr const char* kSample = "0123456789 +x-?\n  12 345 \xE2\x82\xAC\xF0\x9F\x98\x80 AB  ";
const std::vector<char32_t> kSampleCodes = {U'0', U'9', U' ', U'+', U'x', U'?', 0x20AC, 0x1F600, U'A'};

void checkFont(const eng::BitmapFont& font) {
  if (!(font.getLineHeight() > 0) || !std::isfinite(font.getFontSize())) fuzz::fail("accepted font has bad metrics");
  for (char32_t c : kSampleCodes) {
    const eng::BitmapFont::Glyph* glyph = font.glyph(c);
    if (glyph && static_cast<size_t>(glyph->page) >= font.pageCount()) fuzz::fail("a glyph names a missing page");
  }
  if (!std::isfinite(font.measure(kSampleCodes, 0, kSampleCodes.size()))) fuzz::fail("measured width is not finite");
}

void setLabels(const std::string& file) {
  eng::Scene* scene = fuzz::freshScene();
  fuzz::recordDrawing();
  eng::Label* plain = eng::Label::createWithBMFont(file, kSample);
  if (!plain) fuzz::fail("a font that parses did not load");
  scene->addChild(plain);
  eng::Label* boxed = eng::Label::createWithBMFont(file, kSample);
  boxed->setDimensions(eng::Size(90, 0));
  boxed->setAlignment(eng::TextHAlignment::RIGHT, eng::TextVAlignment::CENTER);
  scene->addChild(boxed);
  boxed->setString("");
  boxed->setString(std::string(kSample) + kSample);
  fuzz::runFrames(1.0f / 60);
  for (size_t i = 0; i < boxed->getLineCount(); ++i) (void)boxed->getLine(i);
  fuzz::endDrawing();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  const std::string_view text = fuzz::asText(data, size);
  std::string error;
  const std::shared_ptr<eng::BitmapFont> font = eng::BitmapFont::parse(text, "fonts/", &error);
  if (!font) {
    if (error.empty()) fuzz::fail("a refused font gave no reason");
    return 0;
  }
  checkFont(*font);
  eng::BitmapFont::clearCache();
  setLabels(fuzz::writeScratchFile("font.fnt", text));
  eng::BitmapFont::clearCache();
  return 0;
}
