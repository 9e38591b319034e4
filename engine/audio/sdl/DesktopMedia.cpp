// Installs and removes the desktop's media services in the order the engine needs them.
#include "engine/audio/sdl/DesktopMedia.h"

#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/net/HttpClient.h"
#include "engine/text/ttf/TtfRasterizer.h"

namespace eng {

DesktopMedia::DesktopMedia() {
  trueType_ = installTrueTypeRasterizer();
  audio_ = installSdlMixerAudio();
}

DesktopMedia::~DesktopMedia() {
  HttpClient::destroyShared();
  AudioEngine::shared().end();
  setFontRasterizer(nullptr);
}

}  // namespace eng
