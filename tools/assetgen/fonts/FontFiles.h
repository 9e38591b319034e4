// fonts/jianti.ttf: a copy of a Debian-packaged font, made at build time (font binaries are never committed).
#pragma once

#include "core/Output.h"

namespace assetgen {

// Copies DejaVu Sans (wide script coverage for promoted game names); when it is not installed the optional file is
// left out with a log line, and the toolkit falls back to a system font.
bool writeToolkitFont(Output& out);

}  // namespace assetgen
