// The base of the practice, daily and statistics dialogs: a veil that swallows touches, one framed panel in
// the rate dialog's style, texts from the language's string table and buttons with text titles. Each
// dialog names its modal so the focus ring stays inside it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "game/shell/BasicLayer.h"

namespace eng {
class Label;
}

class MySprite;

class ExtrasPanel : public BasicLayer {
 public:
  // The language's text for `key`.
  static std::string text(const char* key);

 protected:
  // `height`: the panel's height in canvas units; the panel is 640 wide and centred.
  bool initPanel(const std::string& modalName, float height);
  // Positions are relative to the panel's centre.
  eng::Label* addText(const std::string& text, float size, const eng::Vec2& at, const eng::Color4B& colour,
                      float width = 600);
  // `scale` sizes the button through a holder node: the button's press effect sets its own scale outright.
  MySprite* addButton(const char* frame, const std::string& title, const eng::Vec2& at, const std::string& id,
                      std::function<void()> action, float scale = 1.0f);
  // The close cross at the panel's top right corner.
  MySprite* addCloseButton(const std::string& id, std::function<void()> action);
  eng::Node* getContainer() const { return container; }
  float getPanelHeight() const { return panelHeight; }

 private:
  eng::Node* container = nullptr;  // a child, not owned
  float panelHeight = 0;
};

// Text colours on the panel.
namespace panel_colour {
constexpr eng::Color4B kTitle{255, 255, 255, 255};  // on the purple title band
constexpr eng::Color4B kText{58, 36, 112, 255};
constexpr eng::Color4B kDim{124, 112, 168, 255};
}  // namespace panel_colour
