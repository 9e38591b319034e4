// The translucent veil that dialogs put behind themselves: it covers the window and swallows every touch
// so nothing below it reacts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace eng {
class EventListener;
class Sprite;
}

class BackgroundLayer : public eng::Layer {
 public:
  static BackgroundLayer* create();
  bool init() override;
  ~BackgroundLayer() override;

  // Adds one more swallowing touch listener that claims touches anywhere in the window.
  void addSwallowTouches(bool swallow);
  bool getSwallowFlag() const { return swallowFlag; }
  // A veil kept ready under a hidden layer lets touches through until it is shown; on by default.
  void setClaimsTouches(bool claims);

  // The sprite goes to the window centre as a child; null is ignored.
  void addBgSprite(eng::Sprite* sprite);
  void addBgSpriteByFile(const std::string& file);
  void addBgSpriteByFrameName(const std::string& frameName);
  eng::Sprite* getBgSprite() const { return bgSprite; }
  void setBgSpriteScale(float scale);
  // Colour from red, green and blue; opacity from alpha.
  void setColor4B(const eng::Color4B& color);

 private:
  eng::Sprite* bgSprite = nullptr;  // a child, not owned
  std::vector<eng::RefPtr<eng::EventListener>> listeners;
  bool claimsTouches = true;
  bool swallowFlag = false;
};
