#include "game/shell/LanguageSetting.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Device.h"
#include "engine/core/SettingsStore.h"
#include "game/shell/GameConfig.h"

namespace LanguageSetting {

namespace {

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
  return known(code) ? code : "en";
}

bool switchTo(const std::string& code) {
  if (!known(code)) return false;
  eng::SettingsStore::shared().setString(kStoreKey, code);
  eng::Device::setLanguageOverride(code);
  GameConfig::getInstance()->initLanguage();
  return true;
}

}  // namespace LanguageSetting
