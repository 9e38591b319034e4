// The four language folders of the asset tree, in table order (English first); the game appends the player's
// folder to its search path, so a file written only there is found for that language alone.
#pragma once

#include <array>

namespace assetgen {

inline constexpr int kLanguageCount = 4;
inline constexpr std::array<const char*, kLanguageCount> kLanguageFolders = {"english", "spanish", "portuguess",
                                                                             "russian"};

}  // namespace assetgen
