// Layout and behaviour of the practice controls.
#include "game/play/PracticeBar.h"

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/play/PlacementHint.h"
#include "game/practice/PlayWatcher.h"
#include "game/rules/GameBoard.h"
#include "game/shell/MySprite.h"

namespace {

constexpr float kButtonScale = 0.8f;
constexpr float kButtonGap = 14;  // between the two circles, in the bar's units
constexpr int kBarZ = 5;
constexpr uint8_t kUnavailableOpacity = 120;
const eng::Color3B kHintsOnTint{255, 214, 90};

}  // namespace

// The bar takes over the best score panel's place, so the panel is hidden only once the bar
// exists; on an early null return it stays as it was.
PracticeBar* PracticeBar::attachTo(GameLayer* screen) {
  ItemLayer* display = screen ? screen->getItemLayer() : nullptr;
  eng::Sprite* bestPanel = display ? display->getBestScoreBg() : nullptr;
  if (!bestPanel) return nullptr;
  auto* bar = eng::createAutoreleased<PracticeBar>();
  if (!bar) return nullptr;
  bar->setName(kName);
  bar->setPosition(bestPanel->getPosition());
  bar->setScale(kButtonScale);  // on the bar: a button's press effect sets its own scale outright
  bestPanel->setVisible(false);
  screen->addChild(bar, kBarZ);
  return bar;
}

bool PracticeBar::init() {
  if (!eng::Node::init()) return false;
  undoBtn = addButton("game_btn_undo.png", -1, "practice.undo", &PracticeBar::undo_callBack);
  hintBtn = addButton("game_btn_hint.png", 1, "practice.hint", &PracticeBar::hint_callBack);
  setHintsOn(false);
  scheduleUpdate();
  return true;
}

// `side`: -1 left of the bar's middle, 1 right of it, with a gap between the two.
MySprite* PracticeBar::addButton(const char* icon, float side, const char* id, void (PracticeBar::*action)()) {
  MySprite* button =
      MySprite::createWithSpriteFrameName("common_btn_bg.png", [this, action](eng::Node*) { (this->*action)(); }, Grow);
  if (!button) return nullptr;
  button->setIcon(icon, 0.5f, 0.55f);
  button->setPosition(side * (button->getContentSize().width + kButtonGap) / 2, 0);
  button->setControlId(id);
  addChild(button);
  return button;
}

GameLayer* PracticeBar::screen() const { return dynamic_cast<GameLayer*>(getParent()); }

void PracticeBar::setHintsOn(bool on) {
  hintsOn = on;
  hinted = nullptr;
  if (hintBtn) hintBtn->setColor(on ? kHintsOnTint : eng::Color3B::white());
  GameLayer* layer = screen();
  if (!on && layer && layer->getGameBoard()) layer->getGameBoard()->hideHint();
}

// Hidden while the pause menu slides over this corner or the game is over.
void PracticeBar::update(float) {
  GameLayer* layer = screen();
  if (!layer) return;
  ItemLayer* display = layer->getItemLayer();
  if (display) display->hideRecord();  // practice sets no records, so no crown either
  setVisible(!layer->getIsGameOver() && !(display && (display->isOnPuaseOn() || display->isPauseActing())));
  const PlayWatcher* watcher = dynamic_cast<const PlayWatcher*>(layer->getChildByName(PlayWatcher::kName));
  if (undoBtn) undoBtn->setOpacity(watcher && watcher->hasMoveToUndo() ? 255 : kUnavailableOpacity);
  TouchBoard* tray = layer->getTouchBoard();
  GameBoard* board = layer->getGameBoard();
  if (!hintsOn || !tray || !board) return;
  const Cell* held = tray->getSelectCell();
  if (held == hinted) return;
  hinted = held;
  if (held) showPlacementHint(*board, tray->getSelectCell());
}

// A press with nothing to take back shakes the button, so the player sees it was heard.
void PracticeBar::undo_callBack() {
  PlayWatcher* watcher = PlayWatcher::ofRunningScreen();
  if (watcher && watcher->undo()) return;
  if (!undoBtn || undoBtn->getNumberOfRunningActions() > 0) return;
  const eng::Vec2 step(6, 0);
  undoBtn->runAction(eng::Sequence::create(eng::MoveBy::create(0.05f, step), eng::MoveBy::create(0.1f, step * -2),
                                           eng::MoveBy::create(0.1f, step * 2), eng::MoveBy::create(0.05f, -step)));
}

void PracticeBar::hint_callBack() { setHintsOn(!hintsOn); }
