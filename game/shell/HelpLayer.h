// The help page (F1 or ?): the rules, the scoring, the modes on one tab, the keys of the keyboard and the game
// controller on the other, in the player's language. It opens over whatever screen is running. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game/shell/ClosableDialog.h"

class MySprite;

class HelpLayer : public ClosableDialog {
 public:
  static constexpr const char* kName = "help_page";
  static constexpr int kZOrder = 950;  // above the screens' own dialogs

  static HelpLayer* create();
  bool init() override;

  // "rules" or "keys".
  void showTab(const std::string& tab);
  const std::string& getTab() const { return tab; }

  // Opens the page over the running scene, or closes it when it is open already.
  static void toggle();

 private:
  std::vector<MySprite*> tabs;  // children of the panel, not owned
  eng::Node* page = nullptr;
  std::string tab;
};
