// The kind of the current game.
#include "game/practice/PlayVariant.h"

#include "game/practice/DailyPuzzle.h"

// Remembers which kind of game is running and answers from it which best score, saved-game key and
// automation name apply. Each start method sets kind and dailySeeded together, and the later
// questions read them, so a start must come before a game's questions. They are separate because
// an uncounted daily game is practice by kind yet keeps its daily seed.
PlayVariant& PlayVariant::shared() {
  static PlayVariant instance;
  return instance;
}

void PlayVariant::startNormal() {
  GameData::getInstance()->holdTutorialsBack(false);
  kind = PLAYKIND::NORMAL;
  dailySeeded = false;
}

void PlayVariant::startPractice() {
  GameData::getInstance()->holdTutorialsBack(false);
  kind = PLAYKIND::PRACTICE;
  dailySeeded = false;
}

void PlayVariant::startDaily(const LocalDate& date, uint32_t seed, bool counted) {
  GameData::getInstance()->holdTutorialsBack(false);
  kind = counted ? PLAYKIND::DAILY : PLAYKIND::PRACTICE;
  dailySeeded = true;
  dailyDate = date;
  dailySeed = seed;
}

void PlayVariant::startReplay() {
  // Unlike the other starts, this one leaves the tutorial hold as it finds it.
  kind = PLAYKIND::REPLAY;
  dailySeeded = false;
}

int PlayVariant::bestScore() const {
  if (dailySeeded) return daily::best();
  const GameData* data = GameData::getInstance();
  switch (data->getGameMode()) {
    case GAMEMODE_CLASSIC: return data->getBestScoreClassicNum();
    case GAMEMODE_SURVIVAL: return data->getBestScoreSurvivalNum();
    case GAMEMODE_BOMB: return data->getBestScoreBombNum();
  }
  return 0;
}

std::string PlayVariant::savedGameKey() const {
  switch (kind) {
    case PLAYKIND::NORMAL:
    case PLAYKIND::REPLAY: return "";
    case PLAYKIND::DAILY: return "dailySavedGame";
    case PLAYKIND::PRACTICE: break;
  }
  // Only practice gets here. Its own key keeps a repeated daily from overwriting the counted
  // attempt's save.
  if (dailySeeded) return "dailyPracticeSavedGame";
  return std::string("practiceSavedGame_") + modeName(GameData::getInstance()->getGameMode());
}

std::string PlayVariant::automationName() const {
  const char* mode = modeName(GameData::getInstance()->getGameMode());
  switch (kind) {
    case PLAYKIND::NORMAL: return mode;
    case PLAYKIND::DAILY: return "daily";
    case PLAYKIND::REPLAY: return std::string("replay-") + mode;
    case PLAYKIND::PRACTICE: break;
  }
  return std::string("practice-") + mode;
}
