// fonts/jianti.ttf: a link to a Debian-packaged font, made at build time (font binaries are never committed, and a
// distribution ships one copy of a font, in its font package).
#pragma once

#include "core/Output.h"

namespace assetgen {

// Links to the system's DejaVu Sans (wide script coverage for promoted game names); when it is not installed the
// optional file is left out with a log line, and the toolkit falls back to a system font, as it does at run time
// when the link dangles because the font package has gone.
bool writeToolkitFont(Output& out);

}  // namespace assetgen
