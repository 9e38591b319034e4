// Message box construction, layout and button presses.
#include "game/guilib/Classes/gui/zubUIMessageBox.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/zubCallback.h"
#include "game/guilib/Classes/gui/zubHelper.h"
#include "game/guilib/Classes/gui/zubUIButton.h"

namespace {

// Builds a modal box whose buttons and title are children of the dialog's panel. The create
// functions make the box, build buttons from the class-wide images and pass them to initWithNode,
// which owns the button list and the layout. A press comes back through buttonPressed, which hides
// the box before running the matching call-back. Positions are computed from the panel's size at
// the time of the call, so the panel should be sized before buttons or title are placed.
constexpr float kTwoButtonScale = 1.3f;
constexpr float kBoxFontSize = 25.0f;

// Shared by both class-wide image sets; a state outside 0-3 is logged and leaves the set as it
// was.
void setStateImage(std::array<std::string, 4>& images, int state, const std::string& image) {
  if (state < 0 || state >= int(images.size())) {
    eng::log("zubUIMessageBox: no button state %d (0-3)", state);
    return;
  }
  images[size_t(state)] = image;
}

}  // namespace

zubUIMessageBox* zubUIMessageBox::create(const std::string& background, float width, float height) {
  auto* box = new (std::nothrow) zubUIMessageBox();
  // The box joins the autorelease pool after init has succeeded, so a failed one can be deleted
  // directly.
  if (box && box->init(background, width, height)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

zubUIMessageBox* zubUIMessageBox::createWithOneButton(const std::string& background, float width, float height) {
  zubUIMessageBox* box = create(background, width, height);
  if (!box) return nullptr;
  zubUIButton* left = box->makeButton(m_leftBtnImages, true);
  if (left) box->initWithNode({left});
  return box;
}

zubUIMessageBox* zubUIMessageBox::createWithTwoButtons(const std::string& background, float width, float height) {
  zubUIMessageBox* box = create(background, width, height);
  if (!box) return nullptr;
  zubUIButton* left = box->makeButton(m_leftBtnImages, true);
  zubUIButton* right = box->makeButton(m_rightBtnImages, false);
  if (!left || !right) return box;
  left->setScale(kTwoButtonScale);
  right->setScale(kTwoButtonScale);
  box->initWithNode({left, right});
  return box;
}

zubUIMessageBox* zubUIMessageBox::createWithInputBox(const std::string&, int) { return nullptr; }

bool zubUIMessageBox::init(const std::string& background, float width, float height) {
  const std::string& image = background.empty() ? m_dialogBackgroundImage : background;
  if (!initWithBackground(image, kDefaultTint)) return false;
  setContentSize(eng::Director::shared().getWinSize());
  if (width != kNoSize && height != kNoSize) setBackgroundSize(width, height);
  zubUiGlobalData& style = *zubUiGlobalData::getInstance();
  // This style object is shared, so the change outlasts the box and is not put back when it
  // closes.
  style.textColor = eng::Color3B::white();
  style.fontSize = kBoxFontSize;
  return true;
}

// The side chosen here decides both which member points to the button and which call-back its
// press will run.
zubUIButton* zubUIMessageBox::makeButton(const std::array<std::string, 4>& images, bool left) {
  zubUIButton* button = zubUIButton::create(images[0], images[1], images[2], images[3]);
  if (!button) return nullptr;
  // The button is a child of the panel, so the box outlives its call-back.
  button->setEndTouchCallback(eng::CallFunc::create([this, left] { buttonPressed(left); }));
  (left ? leftBtn : rightBtn) = button;
  return button;
}

void zubUIMessageBox::buttonPressed(bool left) {
  // hide may drop the last outside reference to the box, and both the call-back members and the
  // node argument are needed after it.
  eng::RefPtr<zubUIMessageBox> keep(this);
  hide();
  zub_RunCallback(left ? leftBtnTouchCallback.get() : rightBtnTouchCallback.get(), this);
}

void zubUIMessageBox::initWithNode(const std::vector<eng::Node*>& nodes) {
  const eng::Size size = getBackgroundSize();
  eng::Node* panel = getBackground();
  auto listed = [&nodes](eng::Node* node) { return std::find(nodes.begin(), nodes.end(), node) != nodes.end(); };
  std::vector<eng::RefPtr<eng::Node>> previous;
  // The old list keeps its references until the function ends, so a node that appears in both
  // lists survives the rebuild.
  previous.swap(buttons);
  for (eng::Node* node : nodes)
    if (node) buttons.emplace_back(node);
  // Nodes that are not reused leave the panel, unless they have since been moved to another
  // parent.
  for (eng::RefPtr<eng::Node>& old : previous)
    if (!listed(old.get()) && old->getParent() == panel) old->removeFromParentAndCleanup(true);
  // The side pointers do not retain, so one whose button is no longer listed is cleared before it
  // can dangle.
  if (!listed(leftBtn)) leftBtn = nullptr;
  if (!listed(rightBtn)) rightBtn = nullptr;
  for (size_t i = 0; i < nodes.size(); ++i) {
    eng::Node* node = nodes[i];
    if (!node) continue;
    // On a 400 × 420 panel a single button goes to (200, 105).
    if (nodes.size() == 1) node->setPosition(size.width * 0.5f, size.height * 0.25f);
    // On the same panel two buttons go to x = 100 and x = 300. The count is that of the list
    // passed in, so a null entry still takes a place and a tag.
    if (nodes.size() == 2) node->setPosition(size.width * 0.25f + size.width * 0.5f * float(i), size.height * 0.25f);
    node->setPositionY(node->getPositionY() + float(btnSpaceY));
    node->setTag(int(i));
    // A node that already has a parent is positioned but stays where it is in the tree.
    if (panel && !node->getParent()) panel->addChild(node);
  }
}

void zubUIMessageBox::setTitle(eng::Node* node) {
  if (title) title->removeFromParentAndCleanup(true);
  title = node;
  if (!node) return;
  const eng::Size size = getBackgroundSize();
  node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  if (auto* label = dynamic_cast<eng::Label*>(node)) {
    // Width is fixed and height is left at 0 so that the label grows with its wrapped lines; a 400
    // wide panel gives 360.
    label->setDimensions(eng::Size(size.width * 0.9f, 0));
    label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
  }
  node->setScale(1.0f);
  node->setPosition(size.width * 0.5f, size.height * 0.67f + float(titleSpaceY));
  if (eng::Node* panel = getBackground()) panel->addChild(node);
}

void zubUIMessageBox::setTitle(const std::string& text) { setTitle(zub_CreateLabel(text)); }

void zubUIMessageBox::setLeftBtnScale(float scale) {
  if (leftBtn) leftBtn->setScale(scale);
}

void zubUIMessageBox::setRightBtnScale(float scale) {
  if (rightBtn) rightBtn->setScale(scale);
}

void zubUIMessageBox::initColor(const eng::Color4B& color) {
  setBgColor(color);
  // setBgColor just stores the colour, so a box already on screen needs this call to change.
  applyTint();
}

// makeButton reads the images when a box is built, so a change affects boxes created afterwards.
void zubUIMessageBox::setLeftButtonStateImageWithEvent(int state, const std::string& image) {
  setStateImage(m_leftBtnImages, state, image);
}

void zubUIMessageBox::setRightButtonStateImageWithEvent(int state, const std::string& image) {
  setStateImage(m_rightBtnImages, state, image);
}

zubUIMessageBox* zubShowMessageBox(const std::string& text) {
  zubUIMessageBox* box = zubUIMessageBox::createWithOneButton("lb_piece05.png", 400, 420);
  if (!box) return nullptr;
  box->setTitle(text);
  box->show(nullptr);
  return box;
}
