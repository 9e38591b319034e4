// The copy goes through Output, so it is swept and rewritten like every other asset.
#include "fonts/FontFiles.h"

#include "art/Fonts.h"
#include "core/Log.h"

namespace assetgen {

bool writeToolkitFont(Output& out) {
  const std::string source = fontFile("DejaVu Sans", false);
  Bytes bytes;
  if (source.empty() || !readFile(source, bytes) || bytes.empty()) {
    logLine("DejaVu Sans is not installed; fonts/jianti.ttf is left out (the toolkit then uses a system font)");
    return true;
  }
  return out.writeBytes("fonts/jianti.ttf", bytes);
}

}  // namespace assetgen
