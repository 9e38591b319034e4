// GameData's run fields, stored values, text utilities and the daily reset; the saved-game buffers are in
// GameDataKeys.cpp.
#include "game/state/GameData.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/platform/GameCenterPlatform.h"
#include "game/shell/Audio.h"
#include "game/state/Base64.h"
#include "game/state/DecimalText.h"

namespace {

eng::SettingsStore& store() { return eng::SettingsStore::shared(); }

// The rating counters stop at the cap: a larger value is simply not written.
void storeCounter(const char* key, int count) {
  // A count of exactly 30001 is still written. At 30002 the write is dropped and the store keeps
  // the value it had, so the matching getter goes on returning that older count.
  if (count > GameData::kCounterCap) return;
  store().setInt(key, count);
}

// Both limits belong to getMaxCellKind(). The ceiling climbs from 19 in steps of two, so eight
// steps (21, 23, and so on) land exactly on 35.
constexpr int kBaseCellKind = 19;
constexpr int kTopCellKind = 35;

}  // namespace

// Constant-initialised to null before any constructor runs, so getInstance() also works when it is
// called during static initialisation.
GameData* GameData::instance_ = nullptr;
GameData::CGarbo GameData::Garbo;

// Goes through resetInstance() rather than a bare delete, so the pointer is null again afterwards.
GameData::CGarbo::~CGarbo() { GameData::resetInstance(); }

// The instance is assigned before initData() runs, so a getInstance() call made during loading
// would get this same object instead of creating a second one. There is no locking, which is why
// the class is limited to the main thread.
GameData* GameData::getInstance() {
  if (instance_ == nullptr) {
    instance_ = new GameData();
    instance_->initData();
  }
  return instance_;
}

// Pointers obtained earlier from getInstance() dangle after this, and values held only in fields,
// such as the current score and the mode, are lost. Deleting null is harmless, so calling it twice
// is fine.
void GameData::resetInstance() {
  delete instance_;
  instance_ = nullptr;
}

// Run fields get fixed starting values, while best scores, tip flags and the vibration switch come
// from the store. The mode always starts as classic, so a caller resuming another mode has to set
// it before using the mode-dependent members.
void GameData::initData() {
  // Must be set before initKey() at the end: that call reads this many slots into each tray
  // vector, so a zero here would leave the trays empty.
  nextCellsNum = 3;
  curScoreNum = 0;
  guideStep = 1;
  survivalGuideStep = 1;
  bombGuideStep = 1;
  isFirstIn = true;
  isStartNewGame = true;
  maxCellKind = kBaseCellKind;
  gameMode = GAMEMODE_CLASSIC;
  bestScoreClassicNum = store().getInt("bestScoreNum", 0);
  // Survival's keys say "Stair" here and in several other places. The key text is what ties
  // existing saves to the fields, so a renamed key would read as its default.
  bestScoreSurvivalNum = store().getInt("bestScoreStairNum", 0);
  bestScoreBombNum = store().getInt("bestScoreBombNum", 0);
  isNeedTipLoadGameInfo = store().getBool("isNeedTipLoadGameInfo", false);
  isNeedTipLoadStairGameInfo = store().getBool("isNeedTipLoadStairGameInfo", false);
  isNeedTipLoadBombGameInfo = store().getBool("isNeedTipLoadBombGameInfo", false);
  isShakeOn = store().getBool("isShakeOn", true);
  initKey();
}

// ---- fields of the run ----

int GameData::getGuideStep() const { return guideStep; }
void GameData::setGuideStep(int step) { guideStep = step; }
int GameData::getSurvivalGuideStep() const { return survivalGuideStep; }
void GameData::setSurvivalGuideStep(int step) { survivalGuideStep = step; }
int GameData::getBombGuideStep() const { return bombGuideStep; }
void GameData::setBombGuideStep(int step) { bombGuideStep = step; }
int GameData::getNextCellsNum() const { return nextCellsNum; }
void GameData::setNextCellsNum(int count) { nextCellsNum = count; }
int GameData::getCurScoreNum() const { return curScoreNum; }
void GameData::setCurScoreNum(int score) { curScoreNum = score; }

int GameData::getBestScoreClassicNum() const { return bestScoreClassicNum; }
// The field takes the score as given, even a lower one, while the stored value can only rise.
// After a lower score the two differ until the next load, so callers should compare with the
// current best first.
void GameData::setBestScoreClassicNum(int score) {
  bestScoreClassicNum = score;
  store().raiseInt("bestScoreNum", score);  // the file's best is never lowered, not even by another copy of the game
}
int GameData::getBestScoreSurvivalNum() const { return bestScoreSurvivalNum; }
void GameData::setBestScoreSurvivalNum(int score) {
  bestScoreSurvivalNum = score;
  store().raiseInt("bestScoreStairNum", score);  // the file's best is never lowered, not even by another copy of the game
}
int GameData::getBestScoreBombNum() const { return bestScoreBombNum; }
void GameData::setBestScoreBombNum(int score) {
  bestScoreBombNum = score;
  store().raiseInt("bestScoreBombNum", score);  // the file's best is never lowered, not even by another copy of the game
}

bool GameData::getIsFirstIn() const { return isFirstIn; }
void GameData::setIsFirstIn(bool firstIn) { isFirstIn = firstIn; }

int GameData::getGame_hasMoveSteps() const { return game_hasMoveSteps; }
// Step counts are stored as plain integers, unlike the scores below, which are wrapped as Base64
// text. initKey() reads each back in the same form, so the two sides have to change together.
void GameData::setGame_hasMoveSteps(int steps) {
  game_hasMoveSteps = steps;
  store().setInt("game_hasMoveSteps", steps);
}
int GameData::getGame_score() const { return game_score; }
void GameData::setGame_score(int score) {
  game_score = score;
  // This key ends in "_save", whereas the survival and bomb score keys equal their field names.
  // initKey() reads the same three keys.
  saveDataByKeyValue("game_score_save", score);
}
int GameData::getGame_stair_hasMoveSteps() const { return game_stair_hasMoveSteps; }
void GameData::setGame_stair_hasMoveSteps(int steps) {
  game_stair_hasMoveSteps = steps;
  store().setInt("game_stair_hasMoveSteps", steps);
}
int GameData::getGame_stair_score() const { return game_stair_score; }
void GameData::setGame_stair_score(int score) {
  game_stair_score = score;
  saveDataByKeyValue("game_stair_score", score);
}
int GameData::getGame_bomb_hasMoveSteps() const { return game_bomb_hasMoveSteps; }
void GameData::setGame_bomb_hasMoveSteps(int steps) {
  game_bomb_hasMoveSteps = steps;
  store().setInt("game_bomb_hasMoveSteps", steps);
}
int GameData::getGame_bomb_score() const { return game_bomb_score; }
void GameData::setGame_bomb_score(int score) {
  game_bomb_score = score;
  saveDataByKeyValue("game_bomb_score", score);
}

bool GameData::getIsStartNewGame() const { return isStartNewGame; }
void GameData::setIsStartNewGame(bool startNew) { isStartNewGame = startNew; }

bool GameData::getIsNeedTipLoadGameInfo() const { return isNeedTipLoadGameInfo; }
void GameData::setIsNeedTipLoadGameInfo(bool waiting) {
  isNeedTipLoadGameInfo = waiting;
  store().setBool("isNeedTipLoadGameInfo", waiting);
}
bool GameData::getIsNeedTipLoadStairGameInfo() const { return isNeedTipLoadStairGameInfo; }
void GameData::setIsNeedTipLoadStairGameInfo(bool waiting) {
  isNeedTipLoadStairGameInfo = waiting;
  store().setBool("isNeedTipLoadStairGameInfo", waiting);
}
bool GameData::getIsNeedTipLoadBombGameInfo() const { return isNeedTipLoadBombGameInfo; }
void GameData::setIsNeedTipLoadBombGameInfo(bool waiting) {
  isNeedTipLoadBombGameInfo = waiting;
  store().setBool("isNeedTipLoadBombGameInfo", waiting);
}

// The generator's ceiling widens by two kinds every 200 points past a threshold that survival and bomb
// reach sooner. Computed in 64 bits so no score, however wild, can overflow.
int GameData::getMaxCellKind() {
  // In classic, scores below 1000 give 19, 1000 gives 19 + 0 + 2 = 21, and 1399 gives 19 + 2 * 1 +
  // 2 = 23, as 399 / 200 rounds down to 1. The top of 35 is reached at 2400, or at 2200 in the
  // other modes.
  const long long threshold = gameMode == GAMEMODE_CLASSIC ? 1000 : 800;
  const long long past = static_cast<long long>(curScoreNum) - threshold;
  long long kind = kBaseCellKind;
  // The test on `past` is needed because integer division rounds towards zero: a score just under
  // the threshold would otherwise already get the first step of two.
  if (past >= 0) kind = kBaseCellKind + 2 * (past / 200) + 2;
  // The cap is applied while the value is still 64 bits wide, so the narrowing to int cannot lose
  // anything.
  maxCellKind = static_cast<int>(std::min<long long>(kind, kTopCellKind));
  return maxCellKind;
}
void GameData::setMaxCellKind(int kind) { maxCellKind = kind; }

GAMEMODE GameData::getGameMode() const { return gameMode; }
void GameData::setGameMode(GAMEMODE mode) { gameMode = mode; }

// ---- stored values without a field ----

std::string GameData::getLastDate() const { return store().getString("lastDate", ""); }
void GameData::setLastDate(const std::string& date) { store().setString("lastDate", date); }
int GameData::getPlayCount() const { return store().getInt("playCount", 0); }
void GameData::setPlayCount(int count) { storeCounter("playCount", count); }
int GameData::getAutoRateCountToday() const { return store().getInt("autoRateCountToday", 0); }
void GameData::setAutoRateCountToday(int count) { storeCounter("autoRateCountToday", count); }
int GameData::getAutoRateCount() const { return store().getInt("autoRateCount", 0); }
void GameData::setAutoRateCount(int count) { storeCounter("autoRateCount", count); }
bool GameData::getRateGame() const { return store().getBool("rateGame", false); }
void GameData::setRateGame(bool rated) { store().setBool("rateGame", rated); }

bool GameData::getClassicRewardVideo() const { return store().getBool("classicRewardVideo", false); }
void GameData::setClassicRewardVideo(bool used) { store().setBool("classicRewardVideo", used); }
bool GameData::getSurvivalRewardVideo() const { return store().getBool("survivalRewardVideo", false); }
void GameData::setSurvivalRewardVideo(bool used) { store().setBool("survivalRewardVideo", used); }
bool GameData::getBombRewardVideo() const { return store().getBool("bombRewardVideo", false); }
void GameData::setBombRewardVideo(bool used) { store().setBool("bombRewardVideo", used); }

namespace {
// Any mode other than survival or bomb falls back to the classic key. The count therefore follows
// setGameMode(): changing the mode between a read and a write would put one mode's count under
// another's key.
const char* rewardBlocksKey(GAMEMODE mode) {
  if (mode == GAMEMODE_SURVIVAL) return "survivalRewardBlocksCount";
  if (mode == GAMEMODE_BOMB) return "bombRewardBlocksCount";
  return "classicRewardBlocksCount";
}
}  // namespace

int GameData::getRewardBlocksCount() const { return store().getInt(rewardBlocksKey(gameMode), 0); }
void GameData::setRewardBlocksCount(int count) { store().setInt(rewardBlocksKey(gameMode), count); }
int GameData::getSurvivalStarCount() const { return store().getInt("survivalStarCount", 0); }
void GameData::setSurvivalStarCount(int count) { store().setInt("survivalStarCount", count); }
bool GameData::getInContinueBombState() const { return store().getBool("inContinueBombState", false); }
void GameData::setInContinueBombState(bool inState) { store().setBool("inContinueBombState", inState); }

bool GameData::getNeedShowGuide() const {
  // A missing key reads as true, so a new player sees the tutorial until setNeedShowGuide(false)
  // is stored. The mode and the hold-back flag are tested first, so the store is read only when
  // its answer matters.
  return gameMode == GAMEMODE_CLASSIC && !tutorialsHeldBack && store().getBool("needShowGuide", true);
}
void GameData::setNeedShowGuide(bool need) { store().setBool("needShowGuide", need); }
bool GameData::getNeedShowSurvivalGuide() const {
  return gameMode == GAMEMODE_SURVIVAL && !tutorialsHeldBack && store().getBool("needShowSurvivalGuide", true);
}
void GameData::setNeedShowSurvivalGuide(bool need) { store().setBool("needShowSurvivalGuide", need); }
bool GameData::getNeedShowVideoCellGuide() const {
  return gameMode == GAMEMODE_SURVIVAL && !tutorialsHeldBack && store().getBool("needShowVideoCellGuide", true);
}
void GameData::setNeedShowVideoCellGuide(bool need) { store().setBool("needShowVideoCellGuide", need); }
bool GameData::getNeedShowBombGuide() const {
  return gameMode == GAMEMODE_BOMB && !tutorialsHeldBack && store().getBool("needShowBombGuide", true);
}
void GameData::setNeedShowBombGuide(bool need) { store().setBool("needShowBombGuide", need); }
bool GameData::anyModeTutorialPending() const {
  // Each of the three getters requires its own mode, so at most one of them can be true.
  return getNeedShowGuide() || getNeedShowSurvivalGuide() || getNeedShowBombGuide();
}

void GameData::shakeOn() {
  isShakeOn = true;
  store().setBool("isShakeOn", true);
}
void GameData::shakeOff() {
  isShakeOn = false;
  store().setBool("isShakeOn", false);
}
bool GameData::getIsShakeOn() const { return isShakeOn; }

// ---- wrapped values and text utilities ----

std::string GameData::meroSaveData(const unsigned char* bytes, unsigned length) {
  // A null pointer gives an empty string whatever the length says, because a view over null with a
  // non-zero length would be invalid.
  if (bytes == nullptr) return {};
  return blockgrid::base64Encode(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

std::string GameData::meroParseData(const std::string& text) { return blockgrid::base64Decode(text); }

// The value is wrapped as its decimal digits, not its raw bytes: 120 becomes the text "120" and is
// stored as "MTIw". loadIntDataByKey() reverses both steps.
void GameData::saveDataByKeyValue(std::string_view key, int value) {
  const std::string text = std::to_string(value);
  store().setString(key, meroSaveData(reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<unsigned>(text.size())));
}

std::string GameData::loadStringDataByKey(std::string key, std::string fallback) const {
  return meroParseData(store().getString(key, fallback));
}

// The fallback goes through the same decoding as a stored value, so fallback 0 (the text "0", one
// character) decodes to nothing and reads as 0.
int GameData::loadIntDataByKey(std::string key, int fallback) const {
  return blockgrid::atoiText(loadStringDataByKey(std::move(key), std::to_string(fallback)));
}

std::vector<std::string> GameData::split(std::string text, std::string delimiter) {
  // Searching for an empty delimiter matches at the start position every time, so the loop below
  // would never advance.
  if (delimiter.empty()) {
    eng::log("GameData::split: empty delimiter, text kept as one token");
    return {text};
  }
  // With a one-character delimiter, such as the "," and "-" used by the callers here, the appended
  // one guarantees that each search finds a match. For "7,8" the text becomes "7,8,", giving "7"
  // and "8", and the loop ends when `start` reaches the size.
  text += delimiter;
  std::vector<std::string> tokens;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(delimiter, start);
    tokens.push_back(text.substr(start, end - start));
    start = end + delimiter.size();
  }
  return tokens;
}

// ---- daily reset ----

bool GameData::checkNewDay(int year, int month, int day) {
  // Once the game is rated nothing is written, so the stored date and today's counter stay as they
  // were.
  if (getRateGame()) return false;
  const std::string last = getLastDate();
  // Stays true for an empty date and for one with too few fields, so both lead to a reset that
  // stores a well-formed date.
  bool newDay = true;
  if (!last.empty()) {
    const std::vector<std::string> fields = split(last, "-");
    if (fields.size() < 3) {
      eng::log("GameData: stored lastDate \"%s\" is not a date, treated as a new day", last.c_str());
    } else {
      const int y = blockgrid::atoiText(fields[0]);
      const int m = blockgrid::atoiText(fields[1]);
      const int d = blockgrid::atoiText(fields[2]);
      // A later date has at least one larger field, even when others drop back: from 2024-1-31 to
      // 2024-2-1 the day falls but the month rises. The same date has none, so a second call that
      // day returns false.
      newDay = year > y || month > m || day > d;
    }
  }
  if (!newDay) return false;
  // Three ints of at most 11 characters, two dashes and the terminator need 36 bytes, so the text
  // cannot be cut.
  char today[48];
  std::snprintf(today, sizeof today, "%d-%d-%d", year, month, day);
  // Groups the date and the counter into one commit. Storing the date alone would make the next
  // check see no new day and leave yesterday's count in force.
  eng::SettingsStore::Transaction transaction(store());
  setLastDate(today);
  setAutoRateCountToday(0);
  return true;
}

LocalDate GameData::todayLocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) {
    eng::log("GameData: local time unavailable, date left unknown");
    // The all-zero date has no field larger than those of a real stored date, so checkNewDay()
    // then sees no new day.
    return {};
  }
  // The C library counts years from 1900 and months from 0, while LocalDate holds the full year
  // and months 1 to 12.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// ---- forwarding members ----
// The click sound, full-screen ads and leaderboards, passed on to their services.

void GameData::playBtnEffect() { Audio::getInstance()->playEffect("audio/btn.mp3"); }
void GameData::playBtnEffectForcily() { Audio::getInstance()->playEffectForcibly("audio/btn.mp3"); }
void GameData::preReqFullAd() { CPlatformDelegate::getInstance()->doRequestFullAd(); }
void GameData::showFullAd() { CPlatformDelegate::getInstance()->doShowInterstitialAd(); }

// The argument is not used: the game over has just stored the mode's best, and that is what is submitted.
void GameData::submitScore(int) {
  // The best comes from the field, not the store, and the mode picks both the score and the
  // leaderboard, so the mode must still be that of the finished game. An unknown mode is logged
  // and returns before anything is submitted.
  int best = 0;
  switch (gameMode) {
    case GAMEMODE_CLASSIC: best = bestScoreClassicNum; break;
    case GAMEMODE_SURVIVAL: best = bestScoreSurvivalNum; break;
    case GAMEMODE_BOMB: best = bestScoreBombNum; break;
    default: eng::log("GameData::submitScore: mode %d has no leaderboard", static_cast<int>(gameMode)); return;
  }
  GameCenterPlatform::getInstance()->submitScore(GameCenterPlatform::getLeaderboardIdentifier(gameMode), best);
}
