// A check box: an unchecked and a checked touchable image, one visible at a time. A tap flips the state
// and then runs the box's call-back with the box as its node.
#pragma once

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class zubUISpriteEx;

class zubUICheckBox : public eng::Node {
 public:
  static zubUICheckBox* create();  // two empty images
  static zubUICheckBox* create(const std::string& uncheckedImage, const std::string& checkedImage);
  static zubUICheckBox* createWithString(const std::string& uncheckedText, const std::string& checkedText);
  static zubUICheckBox* createWithNode(eng::Node* uncheckedNode, eng::Node* checkedNode);
  bool init(zubUISpriteEx* unchecked, zubUISpriteEx* checked);

  // Retained call-back property: the setter retains the new action and releases the old one.
  virtual eng::CallFunc* getEndTouchCallback() const { return endTouchCallback.get(); }
  virtual void setEndTouchCallback(eng::CallFunc* callback) { endTouchCallback.reset(callback); }

  // Changes the state without running the call-back.
  void setChecked(bool checked);
  bool isChecked() const { return checked; }
  // The touch margin of the unchecked image (see zubUISpriteEx::setTouchMargin).
  void setTouchApped(const eng::Rect& margin);
  void updateImage(const std::string& uncheckedImage, const std::string& checkedImage);
  void setFlippedX(bool flipped);

  zubUISpriteEx* getUncheckedImage() const { return uncheckedImage; }
  zubUISpriteEx* getCheckedImage() const { return checkedImage; }

 private:
  void tapped(bool nowChecked);

  eng::RefPtr<eng::CallFunc> endTouchCallback;
  zubUISpriteEx* uncheckedImage = nullptr;  // children
  zubUISpriteEx* checkedImage = nullptr;
  bool checked = false;
};
