/*
 * Builds a question panel with two buttons and keeps the action to run on "yes". "No" only removes
 * the dialog. "Yes" moves the action into a local, removes the dialog and then runs the action, so
 * the new game starts with the question already gone.
 */
#include "game/shell/NewGameDialog.h"

#include <utility>

namespace {
constexpr float kHeight = 480;
}

NewGameDialog* NewGameDialog::create(std::function<void()> startNew) {
  return eng::createAutoreleased<NewGameDialog>(std::move(startNew));
}

bool NewGameDialog::init(std::function<void()> action) {
  if (!BasicLayer::init() || !initPanel("newGame", kHeight)) return false;
  startNew = std::move(action);
  setName(kName);
  addText(text("new_game_title"), 44, eng::Vec2(0, kHeight / 2 - 65), panel_colour::kTitle);
  addText(text("new_game_text"), 30, eng::Vec2(0, 20), panel_colour::kText, 560);
  addButton("rate_btn_short.png", text("no"), eng::Vec2(-140, -150), "newGame.no", [this] { removeFromParent(); },
            0.8f);
  addButton("rate_btn_short.png", text("yes"), eng::Vec2(140, -150), "newGame.yes", [this] { yes_callBack(); },
            0.8f);
  return true;
}

// The action may replace the scene, which takes this dialog away: it is taken out of the dialog first.
void NewGameDialog::yes_callBack() {
  std::function<void()> action = std::move(startNew);
  removeFromParent();
  // A dialog made with an empty function just closes.
  if (action) action();
}
