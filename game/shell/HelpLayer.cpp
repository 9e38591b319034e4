/*
 * Builds the help dialog and swaps its text when a tab is pressed. init lays out the title, the
 * close cross and one button per kTabs row, then calls showTab to fill the first page. showTab
 * removes the old body label and adds a new one, so at most one page hangs on the panel. toggle
 * recognises an open dialog by the node name that init sets, so no pointer to it is kept.
 */
#include "game/shell/HelpLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/text/Label.h"
#include "game/shell/MySprite.h"

namespace {

constexpr float kHeight = 1120;
constexpr float kTabY = 420;
constexpr float kTextTop = 360;  // the page starts under the tabs
constexpr float kTabScale = 0.8f;
constexpr float kTextSize = 25;
constexpr uint8_t kOtherTabOpacity = 140;

struct Tab {
  const char* name;
  const char* title;
  const char* body;
  float x;
};
constexpr Tab kTabs[] = {{"rules", "help_rules_tab", "help_rules", -112}, {"keys", "help_keys_tab", "help_keys", 112}};

}  // namespace

HelpLayer* HelpLayer::create() { return eng::createAutoreleased<HelpLayer>(); }

bool HelpLayer::init() {
  if (!BasicLayer::init() || !initPanel("help", kHeight)) return false;
  setName(kName);
  addText(text("help_title"), 44, eng::Vec2(0, kHeight / 2 - 65), panel_colour::kTitle);
  addCloseButton("help.close", [this] { removeFromParent(); });
  for (const Tab& each : kTabs) {
    const std::string name = each.name;
    MySprite* button = addButton("rate_btn_short.png", text(each.title), eng::Vec2(each.x, kTabY), "help." + name,
                                 [this, name] { showTab(name); }, kTabScale);
    // A button that can't be made is left out of tabs, while its page can still be shown through
    // showTab.
    if (!button) continue;
    button->setName(name);
    tabs.push_back(button);
  }
  showTab("rules");
  return true;
}

// An unknown name dims all the tabs and leaves the panel without a page.
void HelpLayer::showTab(const std::string& name) {
  tab = name;
  for (MySprite* button : tabs) button->setOpacity(button->getName() == name ? 255 : kOtherTabOpacity);
  if (page) page->removeFromParent();
  // Cleared at once, because the removed label may be gone and the code below can return without
  // setting a new one.
  page = nullptr;
  for (const Tab& each : kTabs) {
    if (name != each.name) continue;
    eng::Label* body = addText(text(each.body), kTextSize, eng::Vec2(0, kTextTop), panel_colour::kText, 580);
    if (!body) return;
    body->setAlignment(eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    // Anchored at its top edge, so a text of any length starts at kTextTop and grows downwards.
    body->setAnchorPoint(eng::Vec2(0.5f, 1));
    page = body;
  }
}

void HelpLayer::toggle() {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  if (!scene) return;
  if (eng::Node* open = scene->getChildByName(kName)) {
    open->removeFromParent();
    return;
  }
  if (HelpLayer* help = create()) scene->addChild(help, kZOrder);
}
