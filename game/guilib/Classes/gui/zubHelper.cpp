// Frame lookup that never fails, and the in-place asset decoder.
#include "game/guilib/Classes/gui/zubHelper.h"

#include <cstring>

#include "engine/core/FileLoader.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace {

// Finds sprite frames by name and decodes asset buffers in place. A frame comes from the cache,
// else from an image file of that name, else as an empty placeholder. The two decode functions
// share decodeTagged(), which changes only buffers that end in the tag.
constexpr char kTag[] = "dataencrypto";
constexpr size_t kTagLength = sizeof kTag - 1;

// True when the buffer ended in the tag (which is then cut off and the rest unscrambled).
bool decodeTagged(unsigned char* buffer, size_t* size, int key) {
  if (!buffer || !size || *size < kTagLength) return false;
  if (std::memcmp(buffer + *size - kTagLength, kTag, kTagLength) != 0) return false;
  *size -= kTagLength;
  const unsigned char mask = static_cast<unsigned char>(key & 0xFF);
  // XOR with the same byte both scrambles and restores. Only the key's low 8 bits count, so 0x1FF
  // acts as 0xFF.
  for (size_t i = 0; i < *size; ++i) buffer[i] ^= mask;
  return true;
}

}  // namespace

eng::SpriteFrame* zub_GetSpriteFrame(const std::string& name) {
  if (eng::SpriteFrame* cached = eng::SpriteFrameCache::shared().getSpriteFrameByName(name)) return cached;
  if (!name.empty() && eng::FileLoader::shared().exists(name)) {
    if (eng::Texture2D* texture = eng::TextureCache::shared().addImage(name)) {
      eng::Size size = texture->getContentSize();
      return eng::SpriteFrame::create(name, texture, eng::Rect(eng::Vec2(), size), false, eng::Vec2(), size);
    }
  }
  return eng::SpriteFrame::createPlaceholder(name, eng::Size());
}

void zub_DataDecodeFun(const std::string& /*fileName*/, unsigned char* buffer, size_t* size, int key) {
  decodeTagged(buffer, size, key);
}

void zub_DataDecodeFun_plist(const std::string& /*fileName*/, unsigned char* buffer, size_t* size, int key) {
  // The zero lands where the tag began: 20 bytes shrink to 8, and byte 8 is free. An untagged
  // buffer may have no room, so it gets none.
  if (decodeTagged(buffer, size, key)) buffer[*size] = 0;
}
