// Button creation forms and the tap: sound, then the call-back.
#include "game/guilib/Classes/gui/zubUIButton.h"

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/zubCallback.h"
#include "game/guilib/Classes/gui/zubControlButton.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace {

// Builds a button from images, nodes or plain colours and turns a tap into a sound and a
// call-back. Every creation form ends in make, and init then hands the two state nodes to a
// zubControlButton, hangs the titles on them and adds that control as a centred child. The
// control's touch-up-inside handler calls tapped, which plays the class-wide sound and runs the
// action with the call-back target.
zubUIButton* make(eng::Node* normal, eng::Node* pressed, eng::Node* normalTitle, eng::Node* pressedTitle) {
  return eng::createAutoreleased<zubUIButton>(normal, pressed, normalTitle, pressedTitle);
}

// An empty name gives null instead of an empty sprite, so init sees no title at all.
eng::Node* optionalSprite(const std::string& image) { return image.empty() ? nullptr : zub_CreateSprite(image); }

void placeTitle(eng::Node* title, eng::Node* state) {
  if (!title || !state) return;
  // The position set next is where the anchor lands, so the anchor must be the title's middle for
  // the title to look centred.
  title->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  zub_ToNodeCenter(title, state);
  state->addChild(title);
}

eng::Node* colouredState(const eng::Color4B& color, const eng::Size& size) {
  eng::LayerColor* layer = eng::LayerColor::create(color);
  if (layer) layer->setContentSize(size);
  return layer;
}

}  // namespace

zubUIButton* zubUIButton::create(const std::string& normalImage, const std::string& pressedImage,
                                 const std::string& normalTitleImage, const std::string& pressedTitleImage) {
  const std::string& pressed = pressedImage.empty() ? normalImage : pressedImage;
  const std::string& pressedTitle = pressedTitleImage.empty() ? normalTitleImage : pressedTitleImage;
  // Two separate sprites are made even when both states use the same image, since a node can have
  // only one parent.
  return make(zub_CreateSprite(normalImage), zub_CreateSprite(pressed), optionalSprite(normalTitleImage),
              optionalSprite(pressedTitle));
}

zubUIButton* zubUIButton::create(eng::Node* normalNode, eng::Node* pressedNode, const std::string& title) {
  return make(normalNode, pressedNode, zub_CreateLabel(title), zub_CreateLabel(title));
}

zubUIButton* zubUIButton::create(eng::Node* normalNode, eng::Node* pressedNode, eng::Node* pressedTitleNode) {
  return make(normalNode, pressedNode, nullptr, pressedTitleNode);
}

zubUIButton* zubUIButton::createWithFntTitle(const std::string& normalImage, const std::string& pressedImage,
                                             const std::string& title, const std::string& fontFile) {
  zubUiGlobalData& style = *zubUiGlobalData::getInstance();
  // zub_CreateLabel takes its font from the shared style, so the name is swapped just while the
  // two labels are made. This has to be a copy: a reference would follow the change and there
  // would be nothing to restore.
  const std::string sharedFont = style.fontName;
  style.fontName = fontFile;
  eng::Label* normalTitle = zub_CreateLabel(title);
  eng::Label* pressedTitle = zub_CreateLabel(title);
  style.fontName = sharedFont;
  const std::string& pressed = pressedImage.empty() ? normalImage : pressedImage;
  return make(zub_CreateSprite(normalImage), zub_CreateSprite(pressed), normalTitle, pressedTitle);
}

zubUIButton* zubUIButton::create(const eng::Color4B& normalColor, const eng::Color4B& pressedColor,
                                 const eng::Size& size, const std::string& title) {
  return make(colouredState(normalColor, size), colouredState(pressedColor, size), zub_CreateLabel(title),
              zub_CreateLabel(title));
}

zubUIButton::zubUIButton() : callbackTarget(this) {}

bool zubUIButton::init(eng::Node* normal, eng::Node* pressed, eng::Node* normalTitleNode,
                       eng::Node* pressedTitleNode) {
  if (!Node::init() || !normal) return false;
  control = zubControlButton::create(normal, pressed);
  if (!control) return false;
  normalNode = normal;
  // Read back from the control instead of taken from the argument, so the field names the node the
  // control holds. When that is null, the pressed title is dropped too, having no node to sit on.
  pressedNode = control->getPressedNode();
  normalTitle = normalTitleNode;
  pressedTitle = pressedNode ? pressedTitleNode : nullptr;
  placeTitle(normalTitle, normalNode);
  placeTitle(pressedTitle, pressedNode);
  setContentSize(control->getContentSize());
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  // Comes after setContentSize because the centre is worked out from this button's own size.
  zub_ToNodeCenter(control, this);
  addChild(control);
  control->setTouchUpInside([this] { tapped(); });
  return true;
}

// Uses control without a null test, as setZoomOnTouchDown and onExit do, so init must have
// succeeded first.
void zubUIButton::setEnable(bool enabled) { control->setEnabled(enabled); }
void zubUIButton::setZoomOnTouchDown(bool zoom) { control->setZoomOnTouchDown(zoom); }

// Null when the title is an image or another kind of node, and also when there is no title, as
// dynamic_cast passes a null pointer through.
eng::Label* zubUIButton::getNormalTitleLabel() const { return dynamic_cast<eng::Label*>(normalTitle); }
eng::Label* zubUIButton::getDownTitleLabel() const { return dynamic_cast<eng::Label*>(pressedTitle); }

void zubUIButton::setNormalTitlePosition(const eng::Vec2& position) {
  if (normalTitle) normalTitle->setPosition(position);
}

void zubUIButton::setDownTitlePosition(const eng::Vec2& position) {
  if (pressedTitle) pressedTitle->setPosition(position);
}

void zubUIButton::onExit() {
  control->clearPressed();
  eng::Node::onExit();
}

void zubUIButton::tapped() {
  // Looks at the button's own visible flag only, unlike isVisibleInScene, which climbs through the
  // parents.
  if (!isVisible()) return;
  if (playTouchSound && !m_touchMusic.empty()) zub_PlayEffect(m_touchMusic, false);
  // The action may take the button off its parent and drop the last other reference; keep holds it
  // until the call has returned.
  eng::RefPtr<zubUIButton> keep(this);
  zub_RunCallback(endTouchCallback.get(), callbackTarget);
}
