// Finds the Debian font families the art uses through fontconfig, with a logged fallback when one is missing.
#pragma once

#include <string>

namespace assetgen {

// The rounded display face of every text image (Comfortaa Bold), else DejaVu Sans.
const std::string& displayFamily();
// The Arial-metric face (Liberation Sans) for plain UI text, else DejaVu Sans.
const std::string& uiFamily();
// File of the best match for a family and weight, empty when fontconfig finds nothing of that family.
std::string fontFile(const std::string& family, bool bold);

}  // namespace assetgen
