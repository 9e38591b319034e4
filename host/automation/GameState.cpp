// The state report, field by field.
#include "host/automation/GameState.h"

#include "engine/core/Controls.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/input/FocusRing.h"
#include "game/input/PlayIntents.h"
#include "game/model/Pieces.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/play/PlaySettle.h"
#include "game/practice/PlayVariant.h"
#include "game/state/GameData.h"

namespace host::automation {

using nlohmann::json;

namespace {

// Builds one JSON snapshot of what is on screen, for a program driving the game. describeState()
// writes neutral values first, lets describeGame() overwrite them when a game screen exists, then
// adds dialogs, overlays, buttons and focus. The data is read afresh from the engine's and the
// game's shared objects at each call and nothing is cached here, so a report is only as current as
// the moment it was made. The smaller queries (scene, busy, game over) also stand alone, and the
// report reuses some of them.
constexpr int kSide = 8;

// The result is 8 rows of 8 even without a board, so a reader can index it blindly: colours are
// then -1 and marks 0.
json boardRows(const model::Board* board, bool marks) {
  json rows = json::array();
  for (int row = 0; row < kSide; ++row) {
    json line = json::array();
    for (int col = 0; col < kSide; ++col) {
      if (!marks) {
        line.push_back(board ? board->colourAt(row, col) : -1);
      } else {
        line.push_back(board ? static_cast<int>(board->markAt(row, col)) : 0);
      }
    }
    rows.push_back(std::move(line));
  }
  return rows;
}

// The game's piece in a slot, with whether the screen shows it greyed (it cannot be played now).
json trayEntry(const model::Piece& piece, bool grey) {
  // An empty slot becomes JSON null, so the slots after it keep their index.
  if (!piece.present()) return nullptr;
  json squares = json::array();
  // An unknown kind is still reported, with an empty list of squares.
  if (const model::PieceKind* kind = model::findPieceKind(piece.kind)) {
    for (int i = 0; i < kind->count; ++i) squares.push_back({kind->squares[i].row, kind->squares[i].col});
  }
  const char* mark = piece.mark == model::Mark::Star ? "star" : piece.mark == model::Mark::Bomb ? "bomb" : "none";
  return {{"kind", piece.kind}, {"colour", piece.colour}, {"mark", mark}, {"grey", grey},
          {"video", piece.video}, {"squares", std::move(squares)}};
}

// Every drop the board would take now, as [slot, row, col] with the head square on (row, col): the rules' own
// fit test with the tutorials' limits, for the pieces a player may pick up.
json legalMoves(TouchBoard* tray) {
  json moves = json::array();
  if (!tray) return moves;
  // Slots a player may not pick up are skipped before the board scan, which costs 64 fit tests a
  // slot: at most 192 for three slots. Moves come out ordered by slot, then row, then column.
  for (int slot = 0; slot < static_cast<int>(tray->getNextCellsVec().size()); ++slot) {
    if (!tray->mayPlaySlot(slot)) continue;
    for (int row = 0; row < kSide; ++row) {
      for (int col = 0; col < kSide; ++col) {
        if (tray->canDropAt(slot, row, col)) moves.push_back({slot, row, col});
      }
    }
  }
  return moves;
}

json tutorial(const GameLayer* screen) {
  const GameData* data = GameData::getInstance();
  const GAMEMODE mode = data->getGameMode();
  // The first match wins, and a mode's guide counts only while that mode is being played. The
  // video guide comes last because it is not bound to a mode; it has no steps, so it reports 0.
  if (mode == GAMEMODE_CLASSIC && data->getNeedShowGuide()) return {{"mode", "classic"}, {"step", data->getGuideStep()}};
  if (mode == GAMEMODE_SURVIVAL && data->getNeedShowSurvivalGuide())
    return {{"mode", "survival"}, {"step", data->getSurvivalGuideStep()}};
  if (mode == GAMEMODE_BOMB && data->getNeedShowBombGuide()) return {{"mode", "bomb"}, {"step", data->getBombGuideStep()}};
  if (screen->getInVideoCellGuide() && data->getNeedShowVideoCellGuide()) return {{"mode", "video"}, {"step", 0}};
  return nullptr;
}

json buttons() {
  json list = json::array();
  for (const eng::ControlInfo& control : pressableControls()) {
    const eng::Rect& r = control.worldRect;
    // x and y are the centre, not a corner, so they can be used directly as the point to press.
    // Disabled buttons are listed too.
    list.push_back({{"id", control.id}, {"x", eng::centreOf(r).x}, {"y", eng::centreOf(r).y}, {"w", r.size.width},
                    {"h", r.size.height}, {"enabled", control.enabled}});
  }
  return list;
}

// The button the focus ring is drawn around: none while the ring is hidden or its button has gone.
json focusedButton() {
  const FocusRing& ring = FocusRing::shared();
  const eng::Node* drawn = eng::Director::shared().getOverlayRoot()->getChildByName("focusRing");
  if (!ring.isShown() || !drawn || !drawn->isVisible()) return nullptr;
  // The list stays in a local so that it outlives the pointer findControl() returns. The id is
  // looked up again because the ring can still name a button that is no longer pressable.
  const std::vector<eng::ControlInfo> controls = pressableControls();
  if (const eng::ControlInfo* focused = eng::findControl(controls, ring.focusedId())) return focused->id;
  return nullptr;
}

void describeGame(GameLayer* screen, json& state) {
  GameData* data = GameData::getInstance();
  TouchBoard* tray = screen->getTouchBoard();
  // The screen's own model comes first, then the tray's. With neither, the score falls back to
  // GameData, stars are 0 and the board is reported blank.
  const model::GameState* game = screen->getModel() ? screen->getModel() : tray ? &tray->model() : nullptr;
  state["mode"] = PlayVariant::shared().automationName();
  state["score"] = game ? game->score : data->getCurScoreNum();
  state["best"] = PlayVariant::shared().bestScore();
  state["stars"] = game ? game->stars : 0;
  state["gameOver"] = screen->getIsGameOver();
  state["tutorial"] = tutorial(screen);
  state["board"] = boardRows(game ? &game->board : nullptr, false);
  state["marks"] = boardRows(game ? &game->board : nullptr, true);
  json slots = json::array();
  // Three entries are written whatever the tray holds; a slot without a model or a shown cell is
  // null.
  for (size_t slot = 0; slot < 3; ++slot) {
    const bool shown = tray && slot < tray->getNextCellsVec().size();
    slots.push_back(game && shown ? trayEntry(game->tray[slot], tray->slotShowsGrey(static_cast<int>(slot))) : nullptr);
  }
  state["tray"] = std::move(slots);
  const bool survival = data->getGameMode() == GAMEMODE_SURVIVAL;
  // The power is bought with stars that have reached the gauge.
  state["rotation"] = {{"available", survival && tray && tray->canRotate()},
                       {"active", survival && game && game->rotationActive}};
  state["moves"] = legalMoves(tray);
  PlayIntents& play = PlayIntents::shared();
  // Both branches must be json for the conditional to compile, hence the explicit json(nullptr).
  state["held"] = play.hasSelection() ? json{{"slot", play.selectedSlot()}, {"row", play.cursor().row},
                                             {"col", play.cursor().col}}
                                      : json(nullptr);
}

}  // namespace

std::vector<eng::ControlInfo> pressableControls() {
  const eng::Rect canvas(eng::Vec2(), eng::Director::shared().getWinSize());
  std::vector<eng::ControlInfo> controls = eng::findControls().controls;
  // The centre decides: a button 100 wide with its left edge at -40 has its centre at 10 and
  // stays, while at -60 the centre is at -10 and it goes.
  std::erase_if(controls, [&canvas](const eng::ControlInfo& control) {
    return !canvas.containsPoint(eng::centreOf(control.worldRect));
  });
  return controls;
}

// An empty name means no running scene or one without a known layer; describeState() turns it into
// null and isBusy() counts it as busy.
std::string sceneName() {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  if (!scene) return "";
  if (scene->getChildByName("SplashLayer")) return "loading";
  if (scene->getChildByName("HomeLayer")) return "home";
  if (scene->getChildByName("GameLayer")) return "game";
  return "";
}

bool isGameOver() {
  const GameLayer* screen = PlayIntents::gameScreen();
  return screen && screen->getIsGameOver();
}

bool isBusy() {
  eng::Director& director = eng::Director::shared();
  // A pending scene is tested first, since the scene still running could otherwise look settled
  // just before it is replaced.
  if (director.hasPendingScene() || sceneName() == "loading" || sceneName().empty()) return true;
  GameLayer* screen = PlayIntents::gameScreen();
  // Past the loading test, a screen without a game, such as home, is ready at once; only a game
  // has to settle.
  if (!screen) return false;
  return !isPlaySettled(*screen);
}

json openDialogs() {
  json dialogs = eng::findControls().sceneModals;
  const GameLayer* screen = PlayIntents::gameScreen();
  // The pause menu is added from its own flag, the same one pauseForFocusLoss() checks, so a menu
  // opened by losing focus shows up here as "menu".
  if (screen && screen->getItemLayer() && screen->getItemLayer()->isOnPuaseOn()) dialogs.push_back("menu");
  return dialogs;
}

// Everything the host shows above the game (banner, notices, ads, leaderboards), by name.
json openOverlays() {
  json names = json::array();
  for (const eng::Node* child : eng::Director::shared().getOverlayRoot()->getChildren()) {
    // The focus ring lives under the same root but is reported under "focus", so it is left out
    // here.
    if (!child->isVisible() || child->getName().empty() || child->getName() == "focusRing") continue;
    names.push_back(child->getName());
  }
  return names;
}

json describeState() {
  json state;
  state["time"] = eng::Director::shared().getTotalTime();
  const std::string scene = sceneName();
  state["scene"] = scene.empty() ? json(nullptr) : json(scene);
  // These defaults keep the keys present on screens without a game. "board", "marks", "tray",
  // "rotation" and "held" have none and appear only when describeGame() runs, which must come
  // after this block or its values would be overwritten.
  state["mode"] = nullptr;
  state["score"] = 0;
  state["best"] = 0;
  state["stars"] = 0;
  state["gameOver"] = false;
  state["tutorial"] = nullptr;
  state["moves"] = json::array();
  state["busy"] = isBusy();
  if (GameLayer* screen = PlayIntents::gameScreen()) describeGame(screen, state);
  state["dialogs"] = openDialogs();
  state["overlays"] = openOverlays();
  state["buttons"] = buttons();
  state["focus"] = focusedButton();
  return state;
}

}  // namespace host::automation
