// Plays a journal back on the game screen it is a child of, at the pace a player would: each drop is lifted,
// moved and let go through the same play intents as the keyboard's, each turn uses the rotation power, a
// continue and a video piece happen as they did. Nothing is kept: a replay is a game of its own kind
// (PlayVariant::startReplay) that saves, counts and records nothing. Main thread only.
#pragma once

#include <optional>

#include "engine/core/Node.h"
#include "game/journal/Journal.h"

class GameLayer;

class ReplayPlayer : public eng::Node {
 public:
  static constexpr const char* kName = "replayPlayer";

  // The journal the next game screen plays back (the host's --replay, the statistics page's best game).
  static void queue(Journal journal);
  static bool hasQueued();
  // Switches to the replay: its mode, no tutorials, the game screen.
  static void startQueued();
  // Builds the player onto the replay's screen with the queued journal; null when none is queued.
  static ReplayPlayer* attachTo(GameLayer* screen);
  ~ReplayPlayer() override;

  void update(float delta) override;
  // Every entry has been played.
  bool isFinished() const { return next >= journal.entries.size(); }

 private:
  bool start(GameLayer* screen);
  GameLayer* screen() const;
  // Plays the next step of the current entry; false while it must wait.
  bool playStep();
  bool playPlace(const model::Place& place);
  bool playTurn(const model::Turn& turn);
  bool playPress(const model::Press& press);
  void overrideLanded(bool on);

  Journal journal;
  size_t next = 0;
  int phase = 0;
  float wait = 0;
  int landedAtNextRefill = -1;
  int savedInFlight = -1;
};
