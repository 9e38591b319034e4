// libFuzzer target for the asset decoder: on any bytes it may only cut the 12-byte tag and unscramble what
// precedes it, never write past the spare byte nor grow the buffer, and through the file loader's hook it
// must hand the parsers exactly what a direct call gives.
//
// Input: the first byte is the key's low byte, the rest the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Plist.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace {

constexpr char kTag[] = "dataencrypto";
constexpr size_t kTagLength = sizeof kTag - 1;
constexpr unsigned char kSpare = 0xEE;

bool endsInTag(std::string_view bytes) {
  return bytes.size() >= kTagLength && bytes.substr(bytes.size() - kTagLength) == kTag;
}

// The bytes in a buffer of exactly their size plus the loader's one spare byte, so an overrun is caught.
std::string decodeDirectly(std::string_view bytes, int key, bool plistVariant) {
  const size_t capacity = bytes.size() + 1;
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[capacity]);
  std::memcpy(buffer.get(), bytes.data(), bytes.size());
  buffer[bytes.size()] = kSpare;
  size_t size = bytes.size();
  if (plistVariant) {
    zub_DataDecodeFun_plist("fuzz.plist", buffer.get(), &size, key);
  } else {
    zub_DataDecodeFun("fuzz.png", buffer.get(), &size, key);
  }
  const bool tagged = endsInTag(bytes);
  if (size != (tagged ? bytes.size() - kTagLength : bytes.size())) fuzz::fail("the decoder cut the wrong length");
  const unsigned char mask = tagged ? static_cast<unsigned char>(key & 0xFF) : 0;
  for (size_t i = 0; i < size; ++i)
    if (buffer[i] != (static_cast<unsigned char>(bytes[i]) ^ mask)) fuzz::fail("the decoder changed a byte wrongly");
  if (plistVariant && tagged && buffer[size] != 0) fuzz::fail("decoded text is not terminated");
  if (!tagged && buffer[bytes.size()] != kSpare) fuzz::fail("the decoder wrote past the end of a plain file");
  return std::string(reinterpret_cast<const char*>(buffer.get()), size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = [] {
    fuzz::quietLog();
    eng::FileLoader& files = eng::FileLoader::shared();
    files.setDecodeFunction(zub_DataDecodeFun);
    return true;
  }();
  (void)installed;
  if (size == 0) return 0;
  const int key = 0x5A3C00 | data[0];
  const std::string_view bytes = fuzz::asText(data + 1, size - 1);
  const std::string image = decodeDirectly(bytes, key, false);
  const std::string text = decodeDirectly(bytes, key, true);
  if (image != text) fuzz::fail("the two variants decoded differently");

  // As the game installs it: images go through the hook on every read, and a property list read after it.
  eng::FileLoader& files = eng::FileLoader::shared();
  files.setDecodeKey("png", key);
  const std::string file = fuzz::writeScratchFile("asset.png", bytes);
  const std::optional<std::vector<unsigned char>> read = files.readBytes(file);
  if (!read || std::string(read->begin(), read->end()) != image) fuzz::fail("the loader's hook gave other bytes");
  files.setDecodeKey("plist", key);
  const std::string sheet = fuzz::writeScratchFile("asset.plist", bytes);
  const std::optional<eng::Value> direct = eng::plist::parse(text);
  const std::optional<eng::Value> loaded = eng::plist::readFile(sheet);
  if (direct.has_value() != loaded.has_value() || (direct && !(*direct == *loaded)))
    fuzz::fail("a decoded property list read differently through the loader");
  files.clearDecodeKeys();
  return 0;
}
