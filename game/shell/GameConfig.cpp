// The logical resolution from the frame size, and the language folder with its string table.
#include "game/shell/GameConfig.h"

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Plist.h"

// Shared by every use of the class and read by initData. A new value changes the scales and the
// logical resolution only when initData runs after it.
eng::Size GameConfig::_designDeviceSize(720, 1280);

// The initialiser runs once, inside the first call, so the frame is measured before any caller
// sees the object. initData must not call getInstance itself: re-entering a static local's
// initialisation is undefined.
GameConfig* GameConfig::getInstance() {
  static GameConfig* instance = [] {
    auto* config = new GameConfig();
    config->initData();
    return config;
  }();
  return instance;
}

void GameConfig::setDesignDeviceSize(const eng::Size& size) { _designDeviceSize = size; }

const eng::Size& GameConfig::getDesignDeviceSize() { return _designDeviceSize; }

// Passes on the size initData last worked out and measures nothing anew, so after a frame change
// initData has to run first.
void GameConfig::adpativeScreen() {
  eng::Director::shared().setDesignResolutionSize(getInstance()->getDesignResolutionSize());
}

void GameConfig::initData() {
  eng::Size frame = eng::Director::shared().getFrameSize();
  const float dw = _designDeviceSize.width, dh = _designDeviceSize.height;
  // Back to 1 first, because designWScale is otherwise written only for wide frames and a second
  // run would keep the old value.
  designWScale = designHScale = bgScale = 1.0f;
  if (frame.width <= 0 || frame.height <= 0 || dw <= 0 || dh <= 0) {
    eng::log("GameConfig: unusable frame %gx%g or design size %gx%g; using the design size", frame.width,
             frame.height, dw, dh);
    setDesignResolutionSize(_designDeviceSize);
    return;
  }
  const float widthRatio = frame.width / dw;
  const float heightRatio = frame.height / dh;
  // With a 1080x2400 frame the width ratio is 1.5, so the logical size is 720x1600 and
  // designHScale 1.25.
  const float fittedHeight = frame.height / widthRatio;
  designHScale = fittedHeight / dh;
  setBgScale(designHScale);
  eng::Size logical(dw, fittedHeight);
  // A 1536x2048 frame has ratios 2.13 and 1.6, so the height is fitted instead: the logical size
  // is 960x1280 and designWScale 1.33. designHScale stays at 0.75 here, which is why getMaxScale
  // takes the larger of the two.
  if (widthRatio > heightRatio) {
    const float fittedWidth = frame.width / heightRatio;
    designWScale = fittedWidth / dw;
    setBgScale(designWScale);
    logical = eng::Size(fittedWidth, dh);
  }
  setDesignResolutionSize(logical);
}

std::string GameConfig::languageFolderFor(const std::string& languageCode) {
  if (languageCode == "es") return "spanish";
  if (languageCode == "pt") return "portuguess";
  if (languageCode == "ru") return "russian";
  return "english";
}

void GameConfig::initLanguage() {
  languageFolder = languageFolderFor(eng::Device::getLanguageCode());
  // The language folders sit inside the asset root, which start-up made the first search path. A language
  // switched while the game runs takes the place of the one before.
  eng::FileLoader& files = eng::FileLoader::shared();
  std::vector<std::string> paths = files.searchPaths();
  // Removed before the front entry is read, so an earlier language folder can't be mistaken for
  // the asset root.
  paths.erase(std::remove(paths.begin(), paths.end(), languagePath), paths.end());
  const std::string root = paths.empty() ? std::string() : paths.front();
  languagePath = root.empty() ? languageFolder : root + "/" + languageFolder;
  paths.push_back(languagePath);
  files.setSearchPaths(paths);
  // Emptied before the read: if the new table fails, getLocalString shows keys and not the
  // previous language's texts.
  localStrings.clear();
  std::optional<eng::Value> table = eng::plist::readFile("strings.plist");
  if (!table) return;  // readFile named the file and the reason
  if (table->type() != eng::Value::Type::Map) {
    eng::log("GameConfig: strings.plist of '%s' holds no dictionary; no texts loaded", languageFolder.c_str());
    return;
  }
  localStrings = table->asValueMap();
  eng::log("GameConfig: texts in %s", languageFolder.c_str());
}

std::string GameConfig::getLocalString(const std::string& key) const {
  auto it = localStrings.find(key);
  if (it != localStrings.end()) return it->second.asString();
  eng::log("GameConfig: no text for '%s' in %s/strings.plist", key.c_str(), languageFolder.c_str());
  return key;
}
