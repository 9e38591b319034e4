// The link goes through Output, so it is swept and rewritten like every other asset.
#include "fonts/FontFiles.h"

#include "art/Fonts.h"
#include "core/Log.h"

namespace assetgen {

bool writeToolkitFont(Output& out) {
  const std::string source = fontFile("DejaVu Sans", false);
  std::error_code error;
  if (source.empty() || !std::filesystem::is_regular_file(source, error)) {
    logLine("DejaVu Sans is not installed; fonts/jianti.ttf is left out (the toolkit then uses a system font)");
    return true;
  }
  return out.writeSymlink("fonts/jianti.ttf", std::filesystem::canonical(source, error));
}

}  // namespace assetgen
