// Loads a language's string table from the generated asset tree into GameConfig, the way start-up does:
// the tree as the first search path, the language folder appended, its strings.plist read.
#pragma once

#include <string>

#include "engine/core/Device.h"
#include "engine/core/FileLoader.h"
#include "game/shell/GameConfig.h"

namespace eng::test {

// The four language codes the game knows, English first.
inline const char* const kLanguageCodes[] = {"en", "es", "pt", "ru"};

// Needs BLOCKGRID_ASSET_DIR; a table that does not load leaves no texts (the keys then show).
inline void useLanguage(const std::string& code) {
  FileLoader::shared().setSearchPaths({BLOCKGRID_ASSET_DIR});
  Device::setLanguageOverride(code);
  GameConfig::getInstance()->initLanguage();
}

inline void forgetLanguage() {
  Device::setLanguageOverride("");
  FileLoader::shared().setSearchPaths({});
  GameConfig::getInstance()->initLanguage();  // nothing on the path: no texts
}

}  // namespace eng::test
