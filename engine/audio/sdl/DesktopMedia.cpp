// Installs and removes the desktop's media services in the order the engine needs them.
#include "engine/audio/sdl/DesktopMedia.h"

#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/fx/ArmatureData.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteSheet.h"
#include "engine/text/ttf/TtfRasterizer.h"

namespace eng {

DesktopMedia::DesktopMedia() {
  trueType_ = installTrueTypeRasterizer();
  audio_ = installSdlMixerAudio();
  ArmatureDataManager::shared().setSheetLoader(
      [](const std::string& plist) { return loadSpriteSheet(plist) >= 0; });
}

DesktopMedia::~DesktopMedia() {
  HttpClient::destroyShared();
  ArmatureDataManager::shared().setSheetLoader(nullptr);
  AudioEngine::shared().end();
  setFontRasterizer(nullptr);
}

}  // namespace eng
