// libFuzzer target for sprite-sheet property lists: loading must not crash, every frame it registers must
// lie inside the page the sheet declares, sprites of those frames must draw, and unloading must take back
// exactly what loading added.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Plist.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteSheet.h"

namespace {

constexpr int kMaxSpritesDrawn = 64;

// The rectangle as stored in the page: a rotated frame is stored turned, so its box is height wide.
bool insidePage(const eng::SpriteFrame& frame, const eng::Value& root) {
  const eng::Rect& r = frame.getRect();
  const float storedW = frame.isRotated() ? r.size.height : r.size.width;
  const float storedH = frame.isRotated() ? r.size.width : r.size.height;
  return r.origin.x >= 0 && r.origin.y >= 0 && storedW > 0 && storedH > 0 &&
         r.origin.x + storedW <= float(root.get("width").asInt()) &&
         r.origin.y + storedH <= float(root.get("height").asInt());
}

void drawFrames(const eng::Value& root) {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  fuzz::recordDrawing();
  int drawn = 0;
  for (const auto& [name, entry] : root.get("frames").asValueMap()) {
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().getSpriteFrameByName(name);
    if (!frame) continue;
    if (!insidePage(*frame, root)) fuzz::fail("a registered frame lies outside its page");
    if (drawn++ >= kMaxSpritesDrawn) continue;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name);
    if (!sprite) fuzz::fail("a registered frame made no sprite");
    sprite->setPosition(float(drawn * 10), 300);
    scene->addChild(sprite);
  }
  fuzz::runFrames(1.0f / 60);
  fuzz::endDrawing();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  fuzz::freshScene();
  const std::string_view text = fuzz::asText(data, size);
  const std::string file = fuzz::writeScratchFile("sheet.plist", text);
  const int added = eng::loadSpriteSheet(file);
  if (added < 0) {
    if (eng::SpriteFrameCache::shared().size() != 0) fuzz::fail("a refused sheet registered frames");
    return 0;
  }
  if (eng::SpriteFrameCache::shared().size() != static_cast<size_t>(added))
    fuzz::fail("the frame cache does not hold what the sheet added");
  const std::optional<eng::Value> root = eng::plist::parse(text);
  if (!root) fuzz::fail("a sheet loaded from text that does not parse");
  drawFrames(*root);
  const size_t cached = eng::SpriteFrameCache::shared().size();
  if (eng::unloadSpriteSheet(file) != static_cast<int>(cached)) fuzz::fail("unloading removed another count");
  if (eng::SpriteFrameCache::shared().size() != 0) fuzz::fail("unloading left frames behind");
  return 0;
}
