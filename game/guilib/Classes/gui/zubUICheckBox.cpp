// Check box state and its two images.
#include "game/guilib/Classes/gui/zubUICheckBox.h"

#include <algorithm>

#include "game/guilib/Classes/gui/zubCallback.h"
#include "game/guilib/Classes/gui/zubHelper.h"
#include "game/guilib/Classes/gui/zubUISpriteEx.h"

// Keeps two touchable images at the same place and shows the one that fits the state. Each
// creation form wraps its arguments in two zubUISpriteEx nodes, which init centres in the box. A
// tap on either image calls tapped with the opposite state; that switches the images through
// setChecked and then runs the box's own action.
zubUICheckBox* zubUICheckBox::create() {
  return eng::createAutoreleased<zubUICheckBox>(zubUISpriteEx::create(), zubUISpriteEx::create());
}

zubUICheckBox* zubUICheckBox::create(const std::string& uncheckedImage, const std::string& checkedImage) {
  return eng::createAutoreleased<zubUICheckBox>(zubUISpriteEx::create(uncheckedImage),
                                                zubUISpriteEx::create(checkedImage));
}

zubUICheckBox* zubUICheckBox::createWithString(const std::string& uncheckedText, const std::string& checkedText) {
  return eng::createAutoreleased<zubUICheckBox>(zubUISpriteEx::createWithString(uncheckedText),
                                                zubUISpriteEx::createWithString(checkedText));
}

zubUICheckBox* zubUICheckBox::createWithNode(eng::Node* uncheckedNode, eng::Node* checkedNode) {
  return eng::createAutoreleased<zubUICheckBox>(zubUISpriteEx::createWitNode(uncheckedNode),
                                                zubUISpriteEx::createWitNode(checkedNode));
}

bool zubUICheckBox::init(zubUISpriteEx* unchecked, zubUISpriteEx* checkedSprite) {
  if (!Node::init() || !unchecked || !checkedSprite) return false;
  uncheckedImage = unchecked;
  checkedImage = checkedSprite;
  const eng::Size a = unchecked->getContentSize(), b = checkedSprite->getContentSize();
  // Width and height are compared apart, so images of 40 x 20 and 30 x 50 give a box of 40 x 50
  // and either one fits.
  setContentSize(eng::Size(std::max(a.width, b.width), std::max(a.height, b.height)));
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  for (zubUISpriteEx* image : {uncheckedImage, checkedImage}) {
    zub_ToNodeCenter(image, this);
    addChild(image);
  }
  // The images are children, so the box outlives their call-backs.
  uncheckedImage->setEndTouchCallback(eng::CallFunc::create([this] { tapped(true); }));
  checkedImage->setEndTouchCallback(eng::CallFunc::create([this] { tapped(false); }));
  // Needs both image fields set. It hides the checked image, so that the two do not show on top of
  // each other from the start.
  setChecked(false);
  return true;
}

void zubUICheckBox::setChecked(bool on) {
  checked = on;
  uncheckedImage->setVisible(!on);
  checkedImage->setVisible(on);
}

void zubUICheckBox::setTouchApped(const eng::Rect& margin) { uncheckedImage->setTouchMargin(margin); }

void zubUICheckBox::updateImage(const std::string& unchecked, const std::string& checkedName) {
  uncheckedImage->setNormalSpriteFrame(unchecked);
  checkedImage->setNormalSpriteFrame(checkedName);
}

void zubUICheckBox::setFlippedX(bool flipped) {
  uncheckedImage->setFlippedX(flipped);
  checkedImage->setFlippedX(flipped);
}

void zubUICheckBox::tapped(bool nowChecked) {
  // The state changes first, so that the action already reads the new value from isChecked.
  setChecked(nowChecked);
  // Holds the box while the action runs, since the action may remove it and drop the last other
  // reference.
  eng::RefPtr<zubUICheckBox> keep(this);
  zub_RunCallback(endTouchCallback.get(), this);
}
