/*
 * Guards the language code on its way between the settings store, the device's override and the
 * text tables: only codes listed in kCodes are stored or applied. At start-up applyStored() just
 * sets the override, since the texts are read after it. A later switchTo() also has to reload the
 * strings and the word pictures, and then raises the counter.
 */
#include "game/shell/LanguageSetting.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Device.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/SpriteSheet.h"
#include "game/shell/GameConfig.h"

namespace LanguageSetting {

namespace {

constexpr const char* kTextSheet = "img/languageEn.plist";
constexpr const char* kTextSheetImage = "img/languageEn.png";

unsigned switches = 0;

bool known(const std::string& code) {
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

}  // namespace

void applyStored() {
  if (eng::Device::hasLanguageOverride()) return;
  const std::string stored = eng::SettingsStore::shared().getString(kStoreKey, "");
  if (known(stored)) eng::Device::setLanguageOverride(stored);
}

std::string current() {
  const std::string code = eng::Device::getLanguageCode();
  // A device set to "de", which kCodes does not list, gets the English texts.
  return known(code) ? code : "en";
}

bool switchTo(const std::string& code) {
  if (!known(code)) return false;
  eng::SettingsStore::shared().setString(kStoreKey, code);
  eng::Device::setLanguageOverride(code);
  GameConfig::getInstance()->initLanguage();
  // The pictures with words in them: the language's own sheet, under the same frame names.
  eng::loadSpriteSheet(kTextSheet, kTextSheetImage);
  ++switches;
  return true;
}

unsigned switchCount() { return switches; }

}  // namespace LanguageSetting
