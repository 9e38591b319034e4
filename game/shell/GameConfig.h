// Display scaling on the fixed 720 x 1280 design canvas, the asset language folder and the localised
// string table. One instance, created on first use, never destroyed. Main thread only.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Value.h"

class GameConfig {
 public:
  // The first call measures the Director's frame size (initData), so the host sets that first.
  static GameConfig* getInstance();

  static void setDesignDeviceSize(const eng::Size& size);
  static const eng::Size& getDesignDeviceSize();
  // Hands the logical resolution to the Director. It has the frame's aspect ratio, so the uniform
  // scale-to-fit leaves no border.
  static void adpativeScreen();

  virtual const eng::Size& getDesignResolutionSize() const { return designResolutionSize; }
  virtual void setDesignResolutionSize(const eng::Size& size) { designResolutionSize = size; }
  virtual float getBgScale() const { return bgScale; }
  virtual void setBgScale(float scale) { bgScale = scale; }
  virtual float getDesignWScale() const { return designWScale; }
  virtual void setDesignWScale(float scale) { designWScale = scale; }
  virtual float getDesignHScale() const { return designHScale; }
  virtual void setDesignHScale(float scale) { designHScale = scale; }

  // What a 720 x 1280 background must grow by to cover the window.
  float getMaxScale() const { return designWScale > designHScale ? designWScale : designHScale; }
  float getHScale() const { return designHScale; }

  // Fits the design width to the frame, or the design height when the frame is relatively wider.
  // May be run again after the frame size changed.
  void initData();
  // Appends the device language's folder (inside the asset root, the first search path) to the search
  // paths and reads its "strings.plist"; a missing or unreadable table leaves no texts.
  void initLanguage();
  // The folder of a language code: "es" spanish, "pt" portuguess, "ru" russian, anything else english.
  static std::string languageFolderFor(const std::string& languageCode);
  const std::string& getLanguageFolder() const { return languageFolder; }

  // The text stored under `key`; a key the table lacks gives the key itself (and one log line), so a
  // missing translation shows up on screen instead of as a blank.
  std::string getLocalString(const std::string& key) const;
  static std::string getFontName() { return "Arial"; }

  GameConfig(const GameConfig&) = delete;
  GameConfig& operator=(const GameConfig&) = delete;
  virtual ~GameConfig() = default;

 private:
  GameConfig() = default;

  static eng::Size _designDeviceSize;
  eng::Size designResolutionSize;
  float bgScale = 1.0f;
  float designWScale = 1.0f;
  float designHScale = 1.0f;
  eng::ValueMap localStrings;
  std::string languageFolder;
  std::string languagePath;  // the search path the language folder was added as
};
