// Key routing: the game screen's tray keys first, then the focus ring over buttons and dialogs.
#include "game/input/KeyboardPlay.h"

#include "engine/core/Controls.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/input/FocusRing.h"
#include "game/input/KeyHelp.h"
#include "game/input/PlayIntents.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/Shortcuts.h"

namespace {

constexpr int kKeyPriority = -100;  // before every screen's listener

int slotOfKey(eng::KeyCode key) {
  switch (key) {
    case eng::KeyCode::DIGIT1: return 0;
    case eng::KeyCode::DIGIT2: return 1;
    case eng::KeyCode::DIGIT3: return 2;
    default: return -1;
  }
}

}  // namespace

KeyboardPlay& KeyboardPlay::shared() {
  static KeyboardPlay keys;
  return keys;
}

void KeyboardPlay::install() {
  eng::EventDispatcher& dispatcher = eng::Director::shared().getEventDispatcher();
  auto* listener = eng::EventListenerKeyboard::create();
  listener->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) {
    if (keyPressed(key)) {
      swallowedReleases_.insert(key);
      event->stopPropagation();
    }
  };
  listener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
    if (swallowedReleases_.erase(key)) event->stopPropagation();
  };
  dispatcher.addEventListenerWithFixedPriority(listener, kKeyPriority);
  dispatcher.setTouchObserver([](int id) {
    if (id != eng::kSyntheticTouchId) FocusRing::shared().hide();
  });
}

// An open host overlay owns the keys but for the focus ring over its own buttons: its back key is its own.
bool KeyboardPlay::keyPressed(eng::KeyCode key) {
  if (key == eng::KeyCode::NONE || key == eng::KeyCode::OTHER) return false;
  if (!eng::findControls().overlayModals.empty()) return focusKey(key);
  if (PlayIntents::gameScreen() && key != eng::KeyCode::BACK) showHelpOnce();
  return shortcutKey(key) || gameKey(key) || focusKey(key);
}

// The desktop's keys, on every screen; the back key here only closes the desktop's own dialogs (help,
// settings, questions), the screens answer it otherwise. A held piece goes back before anything else.
bool KeyboardPlay::shortcutKey(eng::KeyCode key) {
  switch (key) {
    case eng::KeyCode::HELP: return Shortcuts::toggleHelp();
    case eng::KeyCode::NEW_GAME: return Shortcuts::newGame();
    case eng::KeyCode::UNDO: return Shortcuts::undo();
    case eng::KeyCode::BACK: return !PlayIntents::shared().hasSelection() && Shortcuts::closeTopDialog();
    default: return false;
  }
}

// The tray's keys on the game screen. Arrows and Enter fall through to the focus ring when no piece is held.
bool KeyboardPlay::gameKey(eng::KeyCode key) {
  PlayIntents& play = PlayIntents::shared();
  if (!PlayIntents::gameScreen()) return false;
  // A replay is watched: its journal plays the pieces; the keys still reach the buttons (pause, home).
  if (PlayVariant::shared().isReplay() && key != eng::KeyCode::PAUSE) return false;
  const bool held = play.hasSelection();
  if (held || slotOfKey(key) >= 0 || key == eng::KeyCode::TAB || key == eng::KeyCode::BACKTAB) {
    FocusRing::shared().hide();
  }
  switch (key) {
    case eng::KeyCode::DIGIT1:
    case eng::KeyCode::DIGIT2:
    case eng::KeyCode::DIGIT3:
      play.apply(model::Select{slotOfKey(key)});
      return true;
    case eng::KeyCode::TAB: play.cycleSlot(1); return true;
    case eng::KeyCode::BACKTAB: play.cycleSlot(-1); return true;
    case eng::KeyCode::PAUSE: play.apply(model::Pause{}); return true;
    case eng::KeyCode::ROTATE:
      if (held) play.apply(model::Turn{play.selectedSlot()});
      return true;
    case eng::KeyCode::LEFT: return held && (play.moveCursor(0, -1), true);
    case eng::KeyCode::RIGHT: return held && (play.moveCursor(0, 1), true);
    case eng::KeyCode::UP: return held && (play.moveCursor(1, 0), true);
    case eng::KeyCode::DOWN: return held && (play.moveCursor(-1, 0), true);
    case eng::KeyCode::ENTER:
    case eng::KeyCode::SPACE: return held && play.apply(model::Place{play.selectedSlot(), play.cursor().row, play.cursor().col});
    case eng::KeyCode::BACK: return held && play.apply(model::PutBack{});
    default: return false;
  }
}

bool KeyboardPlay::focusKey(eng::KeyCode key) {
  FocusRing& ring = FocusRing::shared();
  switch (key) {
    case eng::KeyCode::LEFT: return ring.move(FocusRing::Direction::Left);
    case eng::KeyCode::RIGHT: return ring.move(FocusRing::Direction::Right);
    case eng::KeyCode::UP: return ring.move(FocusRing::Direction::Up);
    case eng::KeyCode::DOWN: return ring.move(FocusRing::Direction::Down);
    case eng::KeyCode::ENTER:
    case eng::KeyCode::SPACE:
      // The first Enter shows where the focus is; the next one presses.
      return ring.isShown() ? ring.press() : ring.move(FocusRing::Direction::Down);
    default: return false;
  }
}

void KeyboardPlay::showHelpOnce() { KeyHelp::showOnce(); }
