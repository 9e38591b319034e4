// Localised text tables: <language>/strings.plist for the dialogs and config/strMap.xml for the toolkit.
#pragma once

#include "core/Output.h"

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct LanguageTable {
  std::string folder;  // english, spanish, portuguess, russian
  std::vector<std::pair<std::string, std::string>> texts;  // key, text (same keys, same order in every language)
};

std::vector<LanguageTable> languageTables();
std::string toolkitStringTable();  // the XML of config/strMap.xml
bool writeStrings(Output& out);

}  // namespace assetgen
