// Layout and behaviour of the practice controls.
#include "game/play/PracticeBar.h"

#include "engine/core/Sprite.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/practice/PlacementHint.h"
#include "game/practice/PlayWatcher.h"
#include "game/rules/GameBoard.h"
#include "game/shell/MySprite.h"

namespace {

constexpr float kButtonScale = 0.8f;
// Offset of each button from the bar's origin, before the bar's own scale: 52 x 0.8 = 41.6 units
// on the screen.
constexpr float kButtonSpacing = 52;
constexpr int kBarZ = 5;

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
  undoBtn = addButton("game_btn_undo.png", -kButtonSpacing, "practice.undo", &PracticeBar::undo_callBack);
  hintBtn = addButton("game_btn_hint.png", kButtonSpacing, "practice.hint", &PracticeBar::hint_callBack);
  // The bar has no parent yet, so screen() is null here and this only dims the hint button and
  // resets the state.
  setHintsOn(false);
  scheduleUpdate();
  return true;
}

// A button that cannot be created is left null and init still succeeds, so users of undoBtn and
// hintBtn must check them.
MySprite* PracticeBar::addButton(const char* icon, float x, const char* id, void (PracticeBar::*action)()) {
  MySprite* button =
      MySprite::createWithSpriteFrameName("common_btn_bg.png", [this, action](eng::Node*) { (this->*action)(); }, Grow);
  if (!button) return nullptr;
  button->setIcon(icon, 0.5f, 0.55f);
  button->setPosition(x, 0);
  button->setControlId(id);
  addChild(button);
  return button;
}

GameLayer* PracticeBar::screen() const { return dynamic_cast<GameLayer*>(getParent()); }

void PracticeBar::setHintsOn(bool on) {
  hintsOn = on;
  // Forgetting the piece lets the next update show a hint for one already in hand when hints come
  // on.
  hinted = nullptr;
  if (hintBtn) hintBtn->setOpacity(on ? 255 : 150);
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
  TouchBoard* tray = layer->getTouchBoard();
  GameBoard* board = layer->getGameBoard();
  if (!hintsOn || !tray || !board) return;
  const Cell* held = tray->getSelectCell();
  // The search runs once per pick-up, not every frame. Letting go sets hinted back to null, so
  // lifting the same piece again shows a fresh hint.
  if (held == hinted) return;
  hinted = held;
  if (held) showPlacementHint(*board, tray->getSelectCell());
}

void PracticeBar::undo_callBack() {
  // Without a watcher the press does nothing.
  if (PlayWatcher* watcher = PlayWatcher::ofRunningScreen()) watcher->undo();
}

void PracticeBar::hint_callBack() { setHintsOn(!hintsOn); }
