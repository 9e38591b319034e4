// Panel, texts and buttons of the extras dialogs.
#include "game/shell/ExtrasPanel.h"

#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MySprite.h"

namespace {

// Supplies the common frame of the extras dialogs and the helpers that fill it. initPanel must
// succeed first, since it creates the container that texts and buttons are added to and stores the
// height that places the close button. The container sits at the window's centre, so positions
// passed to the helpers are offsets from the panel's middle.
constexpr float kPanelWidth = 640;
constexpr float kTitleBand = 150;

}  // namespace

std::string ExtrasPanel::text(const char* key) { return GameConfig::getInstance()->getLocalString(key); }

// centerPoint must already be set, so the base layer's init has to come before this call.
bool ExtrasPanel::initPanel(const std::string& modalName, float height) {
  setModalName(modalName);
  if (BackgroundLayer* veil = BackgroundLayer::create()) addChild(veil);
  container = eng::Node::create();
  if (!container) return false;
  container->setPosition(centerPoint);
  addChild(container);
  panelHeight = height;
  if (auto* bottom = eng::Scale9Sprite::createWithSpriteFrameName("rate_bg_bottom.png", eng::Rect(29, 29, 4, 4))) {
    bottom->setPreferredSize(eng::Size(kPanelWidth, height));
    container->addChild(bottom);
  }
  if (auto* top = eng::Scale9Sprite::createWithSpriteFrameName("rate_bg_top.png", eng::Rect(26, 15, 4, 4))) {
    top->setPreferredSize(eng::Size(kPanelWidth, kTitleBand));
    // The band's top edge ends 10 units above the panel's: for a height of 800 its centre is at
    // 400 - 75 + 10 = 335 and its top at 410.
    top->setPosition(0, height / 2 - kTitleBand / 2 + 10);
    container->addChild(top);
  }
  return true;
}

eng::Label* ExtrasPanel::addText(const std::string& text, float size, const eng::Vec2& at, const eng::Color4B& colour,
                                 float width) {
  eng::Label* label = eng::Label::createWithTTF(text, GameConfig::getFontName(), size, eng::Size(width, 0),
                                                eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
  if (!label) return nullptr;
  label->setTextColor(colour);
  label->setPosition(at);
  container->addChild(label);
  return label;
}

// Position and scale go on a holder node, leaving the button's own scale alone; to move the button
// later, move its parent. The action must not be empty, because calling an empty std::function
// throws.
MySprite* ExtrasPanel::addButton(const char* frame, const std::string& title, const eng::Vec2& at,
                                 const std::string& id, std::function<void()> action, float scale) {
  MySprite* button = MySprite::createWithSpriteFrameName(frame, [action](eng::Node*) { action(); }, Grow);
  eng::Node* holder = eng::Node::create();
  if (!button || !holder) return nullptr;
  holder->setPosition(at);
  holder->setScale(scale);
  if (!title.empty()) button->setTitle(title, 0.5f, 0.55f);
  button->setControlId(id);
  holder->addChild(button);
  container->addChild(holder);
  return button;
}

MySprite* ExtrasPanel::addCloseButton(const std::string& id, std::function<void()> action) {
  // Near the top right corner: x is 320 - 20 = 300, and y is 395 for a height of 800.
  return addButton("rate_btn_close.png", "", eng::Vec2(kPanelWidth / 2 - 20, panelHeight / 2 - 5), id,
                   std::move(action));
}
