/*
 * Carries out keyboard shortcuts by finding their target afresh in the running scene, so nothing
 * is kept between calls. A new game is first refused if its question is already open or another
 * modal is on top, then handed to the game screen if there is one, else to the home screen. Where
 * a game could be lost, the start travels as a callback into NewGameDialog instead of running at
 * once.
 */
#include "game/shell/Shortcuts.h"

#include "engine/core/Controls.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/input/PlayIntents.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/ClosableDialog.h"
#include "game/shell/HelpLayer.h"
#include "game/shell/HomeLayer.h"
#include "game/shell/NewGameDialog.h"
#include "game/state/GameData.h"

namespace Shortcuts {

namespace {

HomeLayer* homeScreen() {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  if (!scene) return nullptr;
  for (eng::Node* child : scene->getChildren()) {
    if (auto* home = dynamic_cast<HomeLayer*>(child)) return home;
  }
  return nullptr;
}

// Works by tapping the centre of the control's rectangle, so the button is reached the way a
// pointer would reach it. True means the tap was sent; a missing or disabled control gives false.
bool pressControl(const char* id) {
  const eng::ControlSnapshot snapshot = eng::findControls();
  const eng::ControlInfo* control = eng::findControl(snapshot.controls, id);
  if (!control || !control->enabled) return false;
  eng::tapAt(eng::centreOf(control->worldRect));
  return true;
}

void ask(std::function<void()> startNew) {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  if (!scene || scene->getChildByName(NewGameDialog::kName)) return;
  if (NewGameDialog* question = NewGameDialog::create(std::move(startNew))) {
    scene->addChild(question, NewGameDialog::kZOrder);
  }
}

bool newGameOnScreen(GameLayer* screen) {
  ItemLayer* hud = screen->getItemLayer();
  // A tutorial step has no game of its own, and a replay is watched, not played.
  if (!hud || screen->inTutorial() || PlayVariant::shared().isReplay()) return false;
  // Comes after the refusals above, so a refused shortcut leaves the current intent alone.
  PlayIntents::shared().cancel();
  auto replay = [hud] { hud->replay_callBack(); };
  // At score 0, or once the game is over, the restart runs without a question.
  const bool inProgress = !screen->getIsGameOver() && GameData::getInstance()->getCurScoreNum() > 0;
  if (inProgress) {
    ask(replay);
  } else {
    replay();
  }
  // Also true when only the question was put up and the player has yet to answer.
  return true;
}

}  // namespace

bool toggleHelp() {
  PlayIntents::shared().cancel();
  HelpLayer::toggle();
  return true;
}

bool newGame() {
  GameLayer* screen = PlayIntents::gameScreen();
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  if (scene && scene->getChildByName(NewGameDialog::kName)) return false;
  // A finished game's result is the one dialog a new game may replace; any other has the player's attention.
  const bool over = screen && screen->getIsGameOver();
  if (eng::findControls().topModal && !over) return false;
  // The game screen's answer is final: a refusal there does not fall through to the home screen.
  if (screen) return newGameOnScreen(screen);
  HomeLayer* home = homeScreen();
  if (!home) return false;
  const GAMEMODE mode = GameData::getInstance()->getGameMode();
  if (home->hasSavedGame(mode)) {
    ask([home, mode] { home->startNewGame(mode); });
  } else {
    home->startNewGame(mode);
  }
  return true;
}

bool undo() { return PlayIntents::gameScreen() && pressControl("practice.undo"); }

bool closeTopDialog() {
  // The cast gives null both for no modal and for another kind of modal, so a dialog lying beneath
  // that one is not closed.
  auto* dialog = dynamic_cast<ClosableDialog*>(eng::findControls().topModal);
  if (!dialog) return false;
  dialog->closeByBack();
  return true;
}

}  // namespace Shortcuts
