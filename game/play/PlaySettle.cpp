// The settled test, node by node.
#include "game/play/PlaySettle.h"

#include <initializer_list>
#include <string>

#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/shell/OverLayer.h"
#include "game/shell/VideoAdsConfirmDialog.h"

namespace {

// Asked every frame: keys longer than a short string would be allocated each time if made from literals.
const std::string kMoveEnd = "moveEnd_callBack";
const std::string kAfterAddCell = "afterAddCell";
const std::string kAfterAddVideoCell = "afterAddVideoCell";
const std::string kStartGameOver = "startGameOver";
const std::string kNextGuide = "nextGuide";
const std::string kTurnGray = "turnGray";
const std::string kShowVideoAds = "showVideoAds";

bool anyScheduled(const eng::Node* node, std::initializer_list<const std::string*> keys) {
  if (!node) return false;
  for (const std::string* key : keys) {
    if (node->isScheduled(*key)) return true;
  }
  return false;
}

bool trayMoving(TouchBoard* tray) {
  if (!tray) return false;
  if (tray->getIsBusy() || tray->getIsSelSellMoving() || anyScheduled(tray, {&kMoveEnd})) return true;
  // After a continue the single squares fly in under a veil that holds touches back.
  if (tray->getChildByName("videoLayer")) return true;
  for (const Cell* piece : tray->getNextCellsVec()) {
    if (piece && piece->getInRotating()) return true;
  }
  return false;
}

}  // namespace

bool isPlaySettled(GameLayer& screen) {
  TouchBoard* tray = screen.getTouchBoard();
  // A resumed game slides its panels in.
  for (const eng::Node* panel : {static_cast<eng::Node*>(tray), static_cast<eng::Node*>(screen.getItemLayer()),
                                 static_cast<eng::Node*>(screen.getBottomBg())}) {
    if (panel && panel->getNumberOfRunningActions() > 0) return false;
  }
  if (trayMoving(tray)) return false;
  if (anyScheduled(screen.getGameBoard(), {&kAfterAddCell, &kAfterAddVideoCell, &kStartGameOver, &kNextGuide}))
    return false;
  if (screen.getItemLayer() && screen.getItemLayer()->isPauseActing()) return false;
  // A watched video's reward on its way, or the result still sliding in: play cannot go on yet.
  const auto* video = dynamic_cast<const VideoAdsConfirmDialog*>(screen.getChildByName(GameLayer::kVideoDialogName));
  if (video && video->isReacting()) return false;
  const auto* result = dynamic_cast<const OverLayer*>(screen.getChildByName(GameLayer::kOverLayerName));
  if (result && !result->hasArrived()) return false;
  return !anyScheduled(&screen, {&kTurnGray, &kShowVideoAds});
}
