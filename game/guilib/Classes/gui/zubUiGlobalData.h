// The toolkit's shared text and sound style: every toolkit label and sound reads it, and widgets change it
// just before they make their labels. Shared state on purpose, not a per-widget style. Main thread only.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

class zubUiGlobalData {
 public:
  static zubUiGlobalData* getInstance();

  // Font name: a file ending in ".ttf" or ".fnt", or a system font family.
  std::string fontName;
  float fontSize = 30.0f;
  eng::Color3B textColor = eng::Color3B::black();
  // The size at which a bitmap font draws at scale 1; 0 takes the font file's own size, so bitmap labels
  // come out at fontSize either way.
  float bmFontBaseSize = 0;
  // Appended to sound names that carry no extension.
  std::string soundExtension = ".wav";
  eng::Size winSize;
  eng::Size designSize;

  // Back to the style of a fresh start: the shipped font when the assets have it, else a system font,
  // size 30, black, the window's current size, and the stored music switch applied again.
  void restoreDefaults();

  // Stores the switch under "enableMusic" and sets music and effect volumes to 1 (on) or 0 (off).
  void setEnableMusic(bool on);

  static constexpr const char* kShippedFont = "fonts/jianti.ttf";
  static constexpr const char* kSystemFont = "DengXian";

 private:
  zubUiGlobalData();
};
