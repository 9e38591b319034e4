// The shared toolkit style and the music switch it applies at start.
#include "game/guilib/Classes/gui/zubUiGlobalData.h"

#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/SettingsStore.h"

// Builds the shared style on the first getInstance() call; the constructor runs restoreDefaults(),
// so that call also reads the window size and sets the audio volumes.
zubUiGlobalData* zubUiGlobalData::getInstance() {
  static zubUiGlobalData instance;
  return &instance;
}

zubUiGlobalData::zubUiGlobalData() { restoreDefaults(); }

void zubUiGlobalData::restoreDefaults() {
  fontName = eng::FileLoader::shared().exists(kShippedFont) ? kShippedFont : kSystemFont;
  fontSize = 30.0f;
  textColor = eng::Color3B::black();
  bmFontBaseSize = 0;
  soundExtension = ".wav";
  winSize = eng::Director::shared().getWinSize();
  designSize = winSize;
  // The stored value is written straight back, so a first run without an entry leaves true stored
  // and both volumes at 1.
  setEnableMusic(eng::SettingsStore::shared().getBool("enableMusic", true));
}

void zubUiGlobalData::setEnableMusic(bool on) {
  eng::SettingsStore::shared().setBool("enableMusic", on);
  const float volume = on ? 1.0f : 0.0f;
  eng::AudioEngine::shared().setBackgroundMusicVolume(volume);
  eng::AudioEngine::shared().setEffectsVolume(volume);
}
