// A dialog with a title and one or two buttons. A button press hides the box and then runs that button's
// call-back with the box as its node. The button images and the default panel are set class-wide first.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "game/guilib/Classes/gui/zubUIDialog.h"

class zubUIButton;

class zubUIMessageBox : public zubUIDialog {
 public:
  static constexpr float kNoSize = -1;

  // background empty: the class-wide panel. A width or height of -1 keeps the panel's own size.
  static zubUIMessageBox* create(const std::string& background, float width, float height);
  // A left button (tag 0) from the left images.
  static zubUIMessageBox* createWithOneButton(const std::string& background, float width, float height);
  // Left (tag 0) and right (tag 1) buttons from their images, each at scale 1.3.
  static zubUIMessageBox* createWithTwoButtons(const std::string& background, float width, float height);
  // No input box is offered: always null.
  static zubUIMessageBox* createWithInputBox(const std::string& text, int maxLength);
  // Also sets the shared label style to white text of size 25.
  bool init(const std::string& background, float width, float height);

  // Retained call-back properties: the setter retains the new action and releases the old one.
  virtual eng::CallFunc* getLeftBtnTouchCallback() const { return leftBtnTouchCallback.get(); }
  virtual void setLeftBtnTouchCallback(eng::CallFunc* callback) { leftBtnTouchCallback.reset(callback); }
  virtual eng::CallFunc* getRightBtnTouchCallback() const { return rightBtnTouchCallback.get(); }
  virtual void setRightBtnTouchCallback(eng::CallFunc* callback) { rightBtnTouchCallback.reset(callback); }

  // Keeps the nodes as the buttons and lays them out on the panel: one centred a quarter up, two at a
  // quarter and three quarters across; more keep their positions. Each is raised by the button spacing,
  // tagged with its index and added to the panel.
  void initWithNode(const std::vector<eng::Node*>& nodes);
  // Replaces the title: centred at two thirds of the panel's height (plus the title spacing); a label
  // wraps at 90 % of the panel's width, centred.
  void setTitle(eng::Node* title);
  void setTitle(const std::string& text);
  eng::Node* getTitle() const { return title; }
  // Extra vertical offsets, used from the next layout on.
  void setTitelSpaceY(int space) { titleSpaceY = space; }
  void setBtnSpaceY(int space) { btnSpaceY = space; }
  void setLeftBtnScale(float scale);
  void setRightBtnScale(float scale);
  // The left button when left is true, else the right one; null when the box has none.
  zubUIButton* getBtn(bool left) const { return left ? leftBtn : rightBtn; }
  const std::vector<eng::RefPtr<eng::Node>>& getButtons() const { return buttons; }
  // Recolours the layer now and keeps the colour for later shows.
  void initColor(const eng::Color4B& color);

  // Class-wide images: state 0-3 of the left or right buttons (normal, pressed, normal title, pressed
  // title), and the default panel.
  static void setLeftButtonStateImageWithEvent(int state, const std::string& image);
  static void setRightButtonStateImageWithEvent(int state, const std::string& image);
  static void setMessageBoxBackground(const std::string& image) { m_dialogBackgroundImage = image; }

  static inline std::string m_dialogBackgroundImage;
  static inline std::array<std::string, 4> m_leftBtnImages;
  static inline std::array<std::string, 4> m_rightBtnImages;

 private:
  zubUIButton* makeButton(const std::array<std::string, 4>& images, bool left);
  void buttonPressed(bool left);

  eng::RefPtr<eng::CallFunc> leftBtnTouchCallback;
  eng::RefPtr<eng::CallFunc> rightBtnTouchCallback;
  int titleSpaceY = 0;
  int btnSpaceY = 0;
  eng::Node* title = nullptr;     // a child of the panel, or null
  zubUIButton* leftBtn = nullptr;   // in the button list, or null
  zubUIButton* rightBtn = nullptr;
  std::vector<eng::RefPtr<eng::Node>> buttons;
};

// A one-button box on "lb_piece05.png" (400 × 420) with text as its title, shown on the running scene.
zubUIMessageBox* zubShowMessageBox(const std::string& text);
