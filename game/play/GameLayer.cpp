// The game screen: building it, the children's accessors, saving and leaving, the back key and the shake.
#include "game/play/GameLayer.h"

#include <chrono>
#include <random>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Sprite.h"
#include "engine/render/Scale9Sprite.h"
#include "game/input/KeyHelp.h"
#include "game/input/PlayIntents.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/practice/PlayVariant.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/shell/MotionSetting.h"
#include "game/shell/NewRateDialog.h"
#include "game/shell/OverLayer.h"
#include "game/shell/SceneManager.h"
#include "game/shell/Shake.h"
#include "game/shell/VideoAdsConfirmDialog.h"
#include "game/state/GameData.h"

namespace {

constexpr float kBoardY = 0.534f;
constexpr float kBottomPanelY = 0.152f;
// The panel and the tray both start below the screen and travel the same distance, 0.26 of the
// height (-0.108 to 0.152 and -0.109 to 0.151), so they rise together. Change one pair and the
// other must follow.
constexpr float kBottomPanelStartY = -0.108f;
constexpr float kTrayY = 0.151f;
constexpr float kTrayStartY = -0.109f;
constexpr float kDisplayStartY = 0.17f;
constexpr int kBoardZ = 1;
constexpr int kDisplayZ = 1;
constexpr int kTrayZ = 101;

// The stored pointer when it is still a child, else the first child of that type (screens built in pieces).
// Only live children are looked at, so a remembered node that is gone is never touched.
template <class T>
T* findChild(const eng::Node* parent, T* remembered) {
  // The fallback is returned only after the whole list has been searched, since the remembered
  // child may come after another one of the same type.
  T* first = nullptr;
  for (eng::Node* child : parent->getChildren()) {
    auto* found = dynamic_cast<T*>(child);
    if (!found) continue;
    if (found == remembered) return found;
    if (!first) first = found;
  }
  return first;
}

// This run's part is drawn outside the shared engine, so seeded runs on two machines still name games apart.
std::string newGameKey() {
  static const std::string run = std::to_string(std::random_device{}()) + "." +
                                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  static unsigned serial = 0;
  return run + "-" + std::to_string(++serial);
}

// Puts the node at `from`; a moment after the screen appears it springs to `to`.
void slideIn(eng::Node* node, const eng::Vec2& from, const eng::Vec2& to) {
  // Set before the action starts, so the node waits at `from` during the delay. The ease
  // overshoots `to` a little and then settles on it.
  node->setPosition(from);
  node->runAction(eng::Sequence::create(eng::DelayTime::create(GameLayer::kSlideDelay),
                                        eng::EaseBackOut::create(eng::MoveTo::create(GameLayer::kSlideSeconds, to))));
}

}  // namespace

GameLayer* GameLayer::create() { return eng::createAutoreleased<GameLayer>(true); }
GameLayer* GameLayer::createBare() { return eng::createAutoreleased<GameLayer>(false); }

bool GameLayer::init() { return init(true); }

bool GameLayer::init(bool buildScreen) {
  if (!BasicLayer::init()) return false;
  gameKey = newGameKey();
  inVideoCellGuide = false;
  guidePoint1 = guidePoint2 = eng::Vec2();
  if (!buildScreen) return true;
  initData();
  initView();
  return true;
}

// Nothing scheduled by the screen may outlive it, and its sounds end with it.
GameLayer::~GameLayer() {
  // The key listener's function holds a plain pointer to this screen, so it must be gone before
  // the object is.
  eng::Director::shared().getEventDispatcher().removeEventListenersForTarget(this);
  unscheduleAllCallbacks();
  stopSubtreeActions(this);
  Audio::getInstance()->pauseBackgroundMusic();
  Audio::getInstance()->stopAllEffects();
}

std::string GameLayer::runningGameKey() {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  const auto* screen = scene ? dynamic_cast<const GameLayer*>(scene->getChildByName("GameLayer")) : nullptr;
  return screen ? screen->getGameKey() : "";
}

GameBoard* GameLayer::getGameBoard() const { return findChild(this, gameBoard); }

// The continue state lives in the board's game once there is a board; until then (a screen being built, a
// bare one in a test) the layer keeps it, and the board takes it over when it is added.
template <class T>
T GameLayer::continueState(T model::GameState::*field, const T& kept) const {
  const model::GameState* game = getModel();
  return game ? game->*field : kept;
}

template <class T>
void GameLayer::setContinueState(T model::GameState::*field, T& kept, T value) {
  kept = value;
  if (model::GameState* game = getModel()) game->*field = value;
}

bool GameLayer::getIsContinueWithBomb() const {
  return continueState(&model::GameState::videoPieces, isContinueWithBomb);
}
void GameLayer::setIsContinueWithBomb(bool value) {
  setContinueState(&model::GameState::videoPieces, isContinueWithBomb, value);
}
bool GameLayer::getRewardVideoUsed() const { return continueState(&model::GameState::videoUsed, rewardVideoUsed); }
void GameLayer::setRewardVideoUsed(bool used) { setContinueState(&model::GameState::videoUsed, rewardVideoUsed, used); }
int GameLayer::getRewardCounter() const { return continueState(&model::GameState::refillsOwed, rewardCounter); }
void GameLayer::setRewardCounter(int count) { setContinueState(&model::GameState::refillsOwed, rewardCounter, count); }
ItemLayer* GameLayer::getItemLayer() const { return findChild(this, itemLayer); }
TouchBoard* GameLayer::getTouchBoard() const { return findChild(this, touchBoard); }

model::GameState* GameLayer::getModel() const {
  GameBoard* board = getGameBoard();
  return board ? &board->getModel() : nullptr;
}

std::optional<model::BoardPosition> GameLayer::capturePosition() const {
  const GameBoard* board = getGameBoard();
  if (!board) return std::nullopt;
  return board->captureBoardPosition();
}

bool GameLayer::resumePosition(const model::BoardPosition& position) {
  GameBoard* board = getGameBoard();
  return board && board->resumeBoardPosition(position);
}

bool GameLayer::isGameOverPending() const {
  const GameBoard* board = getGameBoard();
  return board && board->isScheduled("startGameOver");
}

// --- building ---------------------------------------------------------------------------------------------

void GameLayer::initData() {
  listenToBackKey();
  GameData::getInstance()->setCurScoreNum(0);
  isContinueWithBomb = false;
  // Games that keep records take their starting figures from the mode's stored best score; the
  // others are set up by readPracticeState and leave the records unread here.
  if (PlayVariant::shared().keepsRecords()) {
    readModeState();
  } else {
    readPracticeState();
  }
  guideLayer.reset(nullptr);
  guideHand.reset(nullptr);
  crown = nullptr;
  isGameOver = false;
  GameData::getInstance()->preReqFullAd();
}

void GameLayer::listenToBackKey() {
  auto* keys = eng::EventListenerKeyboard::create();
  if (!keys) {
    eng::log("GameLayer: no key listener; the back key is ignored on this screen");
    return;
  }
  keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
  eng::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

// The best score is copied once, so a new best stored during the game does not move the figure
// this game is measured from.
void GameLayer::readModeState() {
  const GameData* data = GameData::getInstance();
  switch (data->getGameMode()) {
    case GAMEMODE_CLASSIC: bestScoreAtStart = data->getBestScoreClassicNum(); break;
    case GAMEMODE_SURVIVAL: bestScoreAtStart = data->getBestScoreSurvivalNum(); break;
    case GAMEMODE_BOMB: bestScoreAtStart = data->getBestScoreBombNum(); break;
  }
}

// The stored continue state belongs to the saved game: this screen takes it over only when it resumes that
// game, and clears it either way, so no later game inherits it.
void GameLayer::takeOverRewardState(bool resumed) {
  GameData* data = GameData::getInstance();
  bool videoUsed = false;
  switch (data->getGameMode()) {
    case GAMEMODE_CLASSIC: videoUsed = data->getClassicRewardVideo(); break;
    case GAMEMODE_SURVIVAL: videoUsed = data->getSurvivalRewardVideo(); break;
    case GAMEMODE_BOMB: videoUsed = data->getBombRewardVideo(); break;
  }
  const bool continueBombState = inSurvival() && data->getInContinueBombState();
  const int counter = data->getRewardBlocksCount();
  clearStoredRewardState();
  if (!resumed) return;
  setRewardVideoUsed(videoUsed);
  setIsContinueWithBomb(continueBombState);
  setRewardCounter(counter);
}

void GameLayer::clearStoredRewardState() {
  GameData* data = GameData::getInstance();
  // Groups the setters below into one commit, so the video flag, the bomb state and the counter
  // are not cleared one without the others.
  eng::SettingsStore::Transaction whole(eng::SettingsStore::shared());
  switch (data->getGameMode()) {
    case GAMEMODE_CLASSIC: data->setClassicRewardVideo(false); break;
    case GAMEMODE_SURVIVAL:
      data->setSurvivalRewardVideo(false);
      data->setInContinueBombState(false);
      break;
    case GAMEMODE_BOMB: data->setBombRewardVideo(false); break;
  }
  data->setRewardBlocksCount(0);
}

bool GameLayer::anyGuidePending() const { return GameData::getInstance()->anyModeTutorialPending(); }

void GameLayer::initView() {
  const bool slide = !anyGuidePending();
  addHeadUpDisplay(slide);
  addBoard();
  addWindowBackground(shakeStrength());
  addCenterPanel();
  addBottomPanel(slide);
  addDecorations();
  addTray(slide);
  addReadyResult();
  if (!slide) {
    showGuideLayer();
    showHand();
  } else {
    KeyHelp::showAtStart(this);
  }
}

void GameLayer::addHeadUpDisplay(bool slide) {
  itemLayer = ItemLayer::create();
  // The screen carries on without a display; updateScore then keeps the score in GameData itself.
  if (!itemLayer) {
    eng::log("GameLayer: the head-up display could not be built");
    return;
  }
  addChild(itemLayer, kDisplayZ);
  if (slide) {
    slideIn(itemLayer, perVec2(0, kDisplayStartY), eng::Vec2());
  } else {
    itemLayer->setPosition(eng::Vec2());
  }
}

void GameLayer::addBoard() {
  gameBoard = GameBoard::create("img/play/play_gamebord.png");
  if (!gameBoard) {
    eng::log("GameLayer: the board could not be built");
    return;
  }
  gameBoard->setPosition(perVec2(0.5f, kBoardY));
  addChild(gameBoard, kBoardZ);
  model::GameState& game = gameBoard->getModel();
  game.videoUsed = rewardVideoUsed;
  game.refillsOwed = rewardCounter;
  game.videoPieces = isContinueWithBomb;
}

void GameLayer::addCenterPanel() {
  // The small inner rectangle is the part that stretches, so the frame's corners keep their shape
  // at 720 by 720. The panel shares kBoardY with the board and has to move with it.
  centerBg = eng::Scale9Sprite::createWithSpriteFrameName("game_center_bg.png", eng::Rect(106, 358, 2, 2));
  if (!centerBg) return;
  centerBg->setPreferredSize(eng::Size(720, 720));
  centerBg->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  centerBg->setPosition(perVec2(0.5f, kBoardY));
  addChild(centerBg);
}

void GameLayer::addBottomPanel(bool slide) {
  bottomBg = eng::Sprite::createWithSpriteFrameName("game_bottom_bg.png");
  if (!bottomBg) return;
  if (inSurvival()) {
    eng::Sprite* gauge = eng::Sprite::createWithSpriteFrameName("game_power_bord.png");
    // Placed relative to the panel, not the window, and added as its child, so the gauge rides
    // along when the panel slides in.
    gauge->setPosition(perVec2(0.09f, 0.495f, bottomBg));
    bottomBg->addChild(gauge);
  }
  addChild(bottomBg);
  if (slide) {
    slideIn(bottomBg, perVec2(0.5f, kBottomPanelStartY), perVec2(0.5f, kBottomPanelY));
  } else {
    bottomBg->setPosition(perVec2(0.5f, kBottomPanelY));
  }
}

void GameLayer::addDecorations() {
  struct Decoration {
    const char* frame;
    eng::Vec2 anchor;
    eng::Vec2 place;
    bool flipped;
  };
  // In each row the anchor equals the place, which sets the sprite flush against its edge or
  // corner: anchor (1, 1) at place (1, 1) puts its top right corner in the window's. The one top
  // corner frame serves both sides, mirrored on the right.
  const Decoration decorations[] = {
      {"game_dcr_top.png", {0.5f, 1}, {0.5f, 1}, false},        {"game_dcr_top1.png", {0, 1}, {0, 1}, false},
      {"game_dcr_top1.png", {1, 1}, {1, 1}, true},              {"game_dcr_bottom_left.png", {0, 0}, {0, 0}, false},
      {"game_dcr_bottom_right.png", {1, 0}, {1, 0}, false},
  };
  for (const Decoration& d : decorations) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(d.frame);
    sprite->setAnchorPoint(d.anchor);
    sprite->setFlippedX(d.flipped);
    sprite->setPosition(perVec2(d.place.x, d.place.y));
    addChild(sprite, kDecorationZ);
  }
}

void GameLayer::addTray(bool slide) {
  touchBoard = TouchBoard::create(bottomBg ? bottomBg->getContentSize() : eng::Size());
  if (!touchBoard) {
    eng::log("GameLayer: the tray could not be built");
    return;
  }
  touchBoard->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  addChild(touchBoard, kTrayZ);
  touchBoard->model();  // the first set the tray dealt before it joined becomes this screen's game
  if (slide) {
    slideIn(touchBoard, perVec2(0.5f, kTrayStartY), perVec2(0.5f, kTrayY));
  } else {
    touchBoard->setPosition(perVec2(0.5f, kTrayY));
  }
}

// Practice and the day's puzzle end on their own result; replays and every kept game end on this one.
void GameLayer::addReadyResult() {
  if (!PlayVariant::shared().keepsRecords()) return;
  readyResult = OverLayer::createReady();
  if (!readyResult) {
    eng::log("GameLayer: the result could not be built ahead; it is built at the game's end");
    return;
  }
  addChild(readyResult, kOverLayerZ);
}

// --- resuming, saving and leaving -------------------------------------------------------------------------

void GameLayer::loadGameInfo(bool skip) {
  takeOverRewardState(!skip);
  if (skip) return;
  GameBoard* board = getGameBoard();
  if (!board) {
    eng::log("GameLayer: no board to resume the saved game on");
    return;
  }
  board->copyGameInfoToPreState();
  board->resumePreState();
  if (ItemLayer* display = getItemLayer()) display->setCanResetGameBoard(false);
  if (inSurvival() && getIsContinueWithBomb()) continueWithBomb();
}

// The board's keys and the continue state go in one commit: a crash keeps the old save or the new one.
void GameLayer::saveGame() {
  // A finished game is not written, so this call leaves whatever is stored as it was.
  if (isGameOver) return;
  if (!PlayVariant::shared().keepsRecords()) return;  // their watcher keeps their own saved game
  GameBoard* board = getGameBoard();
  if (!board) return;
  eng::SettingsStore::Transaction whole(eng::SettingsStore::shared());
  board->saveGameInfo();
  storeRewardState();
}

void GameLayer::storeRewardState() {
  GameData* data = GameData::getInstance();
  switch (data->getGameMode()) {
    case GAMEMODE_CLASSIC: data->setClassicRewardVideo(getRewardVideoUsed()); break;
    case GAMEMODE_SURVIVAL: data->setSurvivalRewardVideo(getRewardVideoUsed()); break;
    case GAMEMODE_BOMB: data->setBombRewardVideo(getRewardVideoUsed()); break;
  }
  data->setRewardBlocksCount(getRewardCounter());
}

void GameLayer::returnHomePage() {
  // Saved first, while the board and the reward fields still exist; replacing the scene may
  // destroy this screen.
  saveGame();
  SceneManager::getInstance()->replaceScene("HomeLayer");
}

void GameLayer::onKeyReleased(eng::KeyCode key, eng::Event* event) {
  if (key != eng::KeyCode::BACK) return;
  if (event) event->stopPropagation();
  // The video offer's back is its "no thanks"; a video already on its way plays out.
  if (auto* video = dynamic_cast<VideoAdsConfirmDialog*>(getChildByName(kVideoDialogName))) {
    if (!video->getWithBomb()) video->close_callBack();
    return;
  }
  if (auto* rate = dynamic_cast<RateFlowDialog*>(getChildByName(kRateDialogName))) {
    rate->closeFlow();
    return;
  }
  if (getChildByName(kOverLayerName)) {
    returnHomePage();
    return;
  }
  if (anyGuidePending()) {
    leaveTutorial();
    return;
  }
  PlayIntents::shared().togglePause();
}

// A tutorial step keeps nothing: its board is a preset, and the tutorial is still pending next time.
void GameLayer::leaveTutorial() { SceneManager::getInstance()->replaceScene("HomeLayer"); }

// --- score and shake --------------------------------------------------------------------------------------

void GameLayer::updateScore(int score) {
  if (ItemLayer* display = getItemLayer()) {
    display->updateScore(score);
    return;
  }
  // The argument is an amount to add, not a new total: with 120 stored and 30 passed in, 150 is
  // stored. The return above keeps this from being added on top of the display's own update.
  GameData* data = GameData::getInstance();
  data->setCurScoreNum(data->getCurScoreNum() + score);
}

// Proportional to the window width, so the jolt looks equally strong on narrow and wide screens.
float GameLayer::shakeStrength() const { return kShakeStrengthPerWidth * winWidth; }

// A running shake is stopped first, which puts the screen back at its home: the next one starts from there
// and not from wherever the first had jolted it.
void GameLayer::shake() {
  if (MotionSetting::reduced()) return;
  Shake* jolt = Shake::create(kShakeSeconds, shakeStrength());
  if (!jolt) {
    eng::log("GameLayer: could not build the screen shake");
    return;
  }
  stopActionByTag(kShakeActionTag);
  eng::Action* run = eng::Sequence::create(jolt, eng::CallFunc::create([] {}));
  run->setTag(kShakeActionTag);
  runAction(run);
}
