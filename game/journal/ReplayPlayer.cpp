// Playing a journal back.
#include "game/journal/ReplayPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "game/input/PlayIntents.h"
#include "game/model/GameState.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/play/PlaySettle.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/SceneManager.h"
#include "game/state/GameData.h"

namespace {

// The pace of a player who knows where each piece goes.
constexpr float kLiftPause = 0.35f;
constexpr float kAimPause = 0.35f;
constexpr float kAfterMovePause = 0.3f;

// Holds at most one journal between the request for a replay and the building of its game screen.
std::optional<Journal>& queued() {
  static std::optional<Journal> journal;
  return journal;
}


}  // namespace

// A journal still waiting is replaced.
void ReplayPlayer::queue(Journal journal) { queued() = std::move(journal); }

bool ReplayPlayer::hasQueued() { return queued().has_value(); }

// Leaves the journal in the queue, where attachTo picks it up once the new screen exists. The mode
// is set before the scene is replaced.
void ReplayPlayer::startQueued() {
  if (!queued()) return;
  PlayVariant::shared().startReplay();
  GameData* data = GameData::getInstance();
  data->setGameMode(queued()->mode);
  data->holdTutorialsBack(true);
  SceneManager::getInstance()->replaceScene("GameLayer");
}

ReplayPlayer* ReplayPlayer::attachTo(GameLayer* screen) {
  if (!screen || !queued()) return nullptr;
  auto* player = eng::createAutoreleased<ReplayPlayer>();
  if (!player) return nullptr;
  player->journal = std::move(*queued());
  // Moving the journal out leaves the optional engaged, so without the reset the next game screen
  // would start a replay of an emptied journal.
  queued().reset();
  player->setName(kName);
  screen->addChild(player);
  if (!player->start(screen)) {
    player->removeFromParent();
    return nullptr;
  }
  return player;
}

ReplayPlayer::~ReplayPlayer() { eng::NotificationCenter::shared().removeAllObservers(this); }

GameLayer* ReplayPlayer::screen() const { return dynamic_cast<GameLayer*>(getParent()); }

bool ReplayPlayer::start(GameLayer* layer) {
  // Comes before the observers and the update are set up, so a position that doesn't fit leaves no
  // replay running.
  if (!restoreSnapshot(*layer, journal.start)) {
    eng::log("ReplayPlayer: the journal's start position does not fit the game screen");
    return false;
  }
  // The dealer sees as many arrived stars as it saw in the recorded game, whatever this replay's pace.
  eng::NotificationCenter::shared().addObserver(this, "refilling", [this](void*) { overrideLanded(true); });
  eng::NotificationCenter::shared().addObserver(this, "refilled", [this](void*) { overrideLanded(false); });
  wait = kLiftPause;
  scheduleUpdate();
  return true;
}

// Swaps the count of stars in flight for the length of one refill. With 5 stars and a note of 3,
// the dealer sees 5 - 3 = 2 in flight; a note above the star total is clamped to 0. The real count
// returns at "refilled". In both fields -1 means nothing is pending, so a refill without a note is
// left alone.
void ReplayPlayer::overrideLanded(bool on) {
  GameLayer* layer = screen();
  model::GameState* found = layer ? layer->getModel() : nullptr;
  if (!found) return;
  model::GameState& game = *found;
  if (on && landedAtNextRefill >= 0) {
    savedInFlight = game.starsInFlight;
    game.starsInFlight = std::clamp(game.stars - landedAtNextRefill, 0, game.stars);
    landedAtNextRefill = -1;
  } else if (!on && savedInFlight >= 0) {
    game.starsInFlight = savedInFlight;
    savedInFlight = -1;
  }
}

void ReplayPlayer::update(float delta) {
  // Counts down even while the pause menu is open; the check further down holds back the steps,
  // not the clock.
  wait -= delta;
  // A landed-stars note belongs to the refill after the next drop: it is taken up at once.
  while (!isFinished() && journal.entries[next].landed >= 0) {
    landedAtNextRefill = journal.entries[next].landed;
    ++next;
  }
  // Notes are taken up above this check, so a running pause can't delay them past the refill they
  // belong to.
  if (isFinished() || wait > 0) return;
  // The pause menu holds the replay where it is.
  GameLayer* layer = screen();
  if (layer && layer->getItemLayer() && layer->getItemLayer()->isOnPuaseOn()) return;
  // At most one step runs per frame. False keeps the entry and its phase for a later frame; true
  // moves on and starts the next entry at phase 0.
  if (playStep()) {
    ++next;
    phase = 0;
  }
}

// Drops, turns and presses have handlers of their own because they may need several frames. Any
// other intent is applied at once, and its entry is done whatever the answer.
bool ReplayPlayer::playStep() {
  return std::visit(model::Overloaded{
                        [&](const model::Place& place) { return playPlace(place); },
                        [&](const model::Turn& turn) { return playTurn(turn); },
                        [&](const model::Press& press) { return playPress(press); },
                        [&](const auto& other) {
                          PlayIntents::shared().apply(model::Intent(other));
                          return true;
                        },
                    },
                    journal.entries[next].intent);
}

// Spreads one drop over three calls: lift, wait 0.35 s, aim, wait 0.35 s, let go, then wait 0.3 s
// before the next entry. While the screen isn't settled it returns before phase changes, so the
// same step is tried again.
bool ReplayPlayer::playPlace(const model::Place& place) {
  GameLayer* layer = screen();
  if (!layer || !isPlaySettled(*layer)) return false;
  PlayIntents& play = PlayIntents::shared();
  // The phase advances as it is read, so a refused lift has to set it back to 0.
  switch (phase++) {
    case 0:
      if (!play.apply(model::Select{place.slot})) {
        phase = 0;  // the piece is still on its way home: try again next frame
        return false;
      }
      wait = kAimPause;
      return false;
    case 1:
      play.apply(model::MoveTo{place.row, place.col});
      wait = kLiftPause;
      return false;
    default:
      // A refused drop is logged and still counts as played; retrying it would hold the replay on
      // this entry.
      if (!play.apply(place)) eng::log("ReplayPlayer: the recorded drop on (%d, %d) was refused", place.row, place.col);
      wait = kAfterMovePause;
      return true;
  }
}

bool ReplayPlayer::playTurn(const model::Turn& turn) {
  GameLayer* layer = screen();
  if (!layer || !isPlaySettled(*layer)) return false;
  // The first call lifts the piece in the turn's slot, the second turns it 0.35 s later.
  if (phase++ == 0) {
    PlayIntents::shared().apply(model::Select{turn.slot});
    wait = kAimPause;
    return false;
  }
  PlayIntents::shared().apply(turn);
  wait = kAfterMovePause;
  return true;
}

// A continue happens once the game-over sequence has begun, as the offer's video would let it; the video
// pieces as soon as the tray is at rest.
bool ReplayPlayer::playPress(const model::Press& press) {
  GameLayer* layer = screen();
  if (!layer) return false;
  if (press.id == "video.watch") {
    // Holds the entry until the replayed game has ended too.
    if (!layer->getIsGameOver()) return false;
    // The offer may still be scheduled or already be open, so both are cleared before the game
    // goes on.
    layer->unschedule("showVideoAds");
    if (eng::Node* offer = layer->getChildByName(GameLayer::kVideoDialogName)) offer->removeFromParent();
    layer->continueGame();
    wait = kAfterMovePause;
    return true;
  }
  if (press.id == "tray.video") {
    if (!isPlaySettled(*layer)) return false;
    // Marks the reward as used and grants the pieces directly, without going through the play
    // intents.
    layer->setRewardVideoUsed(true);
    layer->continueWithBomb();
    wait = kAfterMovePause;
    return true;
  }
  // Other presses set no wait, so the next entry can follow on the next frame.
  PlayIntents::shared().apply(press);
  return true;
}
