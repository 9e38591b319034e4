// The one object that holds the current run and every value the game keeps between runs; the only part of
// the play screen that touches the settings store. Main thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/GameMode.h"

// A calendar date in local time: month 1-12, day 1-31.
struct LocalDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

class GameData final {
 public:
  static constexpr int kBoardSquares = 64;   // 8 x 8, row-major, row 0 first
  static constexpr int kCounterCap = 30001;  // the rating counters never store more than this

  // Created on first use and loaded from the store; deleted at process end by `Garbo`.
  static GameData* getInstance();
  // Deletes the instance so the next getInstance() loads from the store again (tests, after a reopen).
  static void resetInstance();

  // Fields of the run; every setter marked "stored" also writes the settings store.
  virtual int getGuideStep() const;
  virtual void setGuideStep(int step);
  virtual int getSurvivalGuideStep() const;
  virtual void setSurvivalGuideStep(int step);
  virtual int getBombGuideStep() const;
  virtual void setBombGuideStep(int step);
  virtual int getNextCellsNum() const;
  virtual void setNextCellsNum(int count);
  virtual int getCurScoreNum() const;
  virtual void setCurScoreNum(int score);
  virtual int getBestScoreClassicNum() const;
  virtual void setBestScoreClassicNum(int score);  // stored
  virtual int getBestScoreSurvivalNum() const;
  virtual void setBestScoreSurvivalNum(int score);  // stored
  virtual int getBestScoreBombNum() const;
  virtual void setBestScoreBombNum(int score);  // stored
  virtual bool getIsFirstIn() const;
  virtual void setIsFirstIn(bool firstIn);
  virtual int getGame_hasMoveSteps() const;
  virtual void setGame_hasMoveSteps(int steps);  // stored
  virtual int getGame_score() const;
  virtual void setGame_score(int score);  // stored, Base64-wrapped
  virtual int getGame_stair_hasMoveSteps() const;
  virtual void setGame_stair_hasMoveSteps(int steps);  // stored
  virtual int getGame_stair_score() const;
  virtual void setGame_stair_score(int score);  // stored, Base64-wrapped
  virtual int getGame_bomb_hasMoveSteps() const;
  virtual void setGame_bomb_hasMoveSteps(int steps);  // stored
  virtual int getGame_bomb_score() const;
  virtual void setGame_bomb_score(int score);  // stored, Base64-wrapped
  virtual bool getIsStartNewGame() const;
  virtual void setIsStartNewGame(bool startNew);
  virtual bool getIsNeedTipLoadGameInfo() const;
  virtual void setIsNeedTipLoadGameInfo(bool waiting);  // stored
  virtual bool getIsNeedTipLoadStairGameInfo() const;
  virtual void setIsNeedTipLoadStairGameInfo(bool waiting);  // stored
  virtual bool getIsNeedTipLoadBombGameInfo() const;
  virtual void setIsNeedTipLoadBombGameInfo(bool waiting);  // stored
  // Recomputed from the current score and mode on every call (and kept in the field).
  virtual int getMaxCellKind();
  virtual void setMaxCellKind(int kind);  // overwritten by the next getMaxCellKind()
  virtual GAMEMODE getGameMode() const;
  virtual void setGameMode(GAMEMODE mode);

  // Stored values without a field: each call reads or writes the store.
  std::string getLastDate() const;
  void setLastDate(const std::string& date);
  int getPlayCount() const;
  void setPlayCount(int count);  // values above kCounterCap are not stored
  int getAutoRateCountToday() const;
  void setAutoRateCountToday(int count);  // values above kCounterCap are not stored
  int getAutoRateCount() const;
  void setAutoRateCount(int count);  // values above kCounterCap are not stored
  bool getRateGame() const;
  void setRateGame(bool rated);
  bool getClassicRewardVideo() const;
  void setClassicRewardVideo(bool used);
  bool getSurvivalRewardVideo() const;
  void setSurvivalRewardVideo(bool used);
  bool getBombRewardVideo() const;
  void setBombRewardVideo(bool used);
  int getRewardBlocksCount() const;      // of the current mode
  void setRewardBlocksCount(int count);  // of the current mode
  int getSurvivalStarCount() const;
  void setSurvivalStarCount(int count);
  bool getInContinueBombState() const;
  void setInContinueBombState(bool inState);

  // Tutorial flags: each getter is false outside its own mode; the setters write regardless of mode.
  bool getNeedShowGuide() const;
  void setNeedShowGuide(bool need);
  bool getNeedShowSurvivalGuide() const;
  void setNeedShowSurvivalGuide(bool need);
  bool getNeedShowVideoCellGuide() const;
  void setNeedShowVideoCellGuide(bool need);
  bool getNeedShowBombGuide() const;
  void setNeedShowBombGuide(bool need);

  // The vibration switch, stored under "isShakeOn".
  void shakeOn();
  void shakeOff();
  bool getIsShakeOn() const;

  // Base64 of the given bytes / decoding that stops at "=" or a foreign character.
  static std::string meroSaveData(const unsigned char* bytes, unsigned length);
  static std::string meroParseData(const std::string& text);
  // Stores the decimal text of `value`, Base64-wrapped, as a string.
  void saveDataByKeyValue(std::string_view key, int value);
  // The stored string (or `fallback` when absent), Base64-decoded.
  std::string loadStringDataByKey(std::string key, std::string fallback) const;
  // The wrapped decimal under `key`, read like atoi (0 for text that is not a number).
  int loadIntDataByKey(std::string key, int fallback) const;
  // Tokens between delimiters, the text being taken as if one delimiter were appended: "" gives {""},
  // "a," gives {"a", ""}. An empty delimiter gives the whole text as one token.
  static std::vector<std::string> split(std::string text, std::string delimiter);

  // The daily reset of the rating counter, given today's local date. Does nothing once the game is rated.
  // A stored date that is missing or not three "-"-separated fields counts as a new day.
  // Returns true when it reset the counter and stored today's date.
  bool checkNewDay(int year, int month, int day);
  static LocalDate todayLocalDate();

  // Loads every saved-game buffer of all three modes from the store.
  void initKey();
  // Write the five board strings / the tray keys of all three modes from the buffers. Each writes in one
  // commit, and joins a caller's SettingsStore::Transaction so a whole save can be made atomic.
  void saveGameBoard();
  void saveGame_nextBoard();

  // Requests passed on to services that are wired up later.
  void playBtnEffect();
  void playBtnEffectForcily();
  void preReqFullAd();
  void showFullAd();
  void submitScore(int score);

  // Saved-game buffers, read and written in place by the board. The tray vectors hold getNextCellsNum()
  // entries (kind -1, colour -1, mark false for an empty slot).
  std::array<int, kBoardSquares> cellInfo{};
  std::array<int, kBoardSquares> cellInfoStair{};
  std::array<int, kBoardSquares> cellInfoBomb{};
  std::array<int, kBoardSquares> cellInfoStairStar{};
  std::array<int, kBoardSquares> cellInfoBombBomb{};
  std::vector<int> game_nextBoard;
  std::vector<int> game_nextBoardFileNum;
  std::vector<int> game_stair_nextBoard;
  std::vector<int> game_stair_nextBoardFileNum;
  std::vector<bool> game_stair_nextBoard_star;
  std::vector<int> game_bomb_nextBoard;
  std::vector<int> game_bomb_nextBoardFileNum;
  std::vector<bool> game_bomb_nextBoard_bomb;

  // Deletes the instance when the process ends.
  class CGarbo {
   public:
    CGarbo() = default;
    ~CGarbo();
    CGarbo(const CGarbo&) = delete;
    CGarbo& operator=(const CGarbo&) = delete;
  };
  static CGarbo Garbo;

  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  // The classic, survival or bomb tutorial of the current mode is due (the video-piece one runs inside play).
  bool anyModeTutorialPending() const;
  // A recorded game played back shows no tutorial; nothing is stored (the player's own tutorials stay due).
  void holdTutorialsBack(bool held) { tutorialsHeldBack = held; }

 private:
  bool tutorialsHeldBack = false;
  GameData() = default;
  ~GameData() = default;
  void initData();

  static GameData* instance_;

  int guideStep = 0;
  int survivalGuideStep = 0;
  int bombGuideStep = 0;
  int nextCellsNum = 0;
  int curScoreNum = 0;
  int bestScoreClassicNum = 0;
  int bestScoreSurvivalNum = 0;
  int bestScoreBombNum = 0;
  bool isFirstIn = false;
  int game_hasMoveSteps = 0;
  int game_score = 0;
  int game_stair_hasMoveSteps = 0;
  int game_stair_score = 0;
  int game_bomb_hasMoveSteps = 0;
  int game_bomb_score = 0;
  bool isStartNewGame = false;
  bool isNeedTipLoadGameInfo = false;
  bool isNeedTipLoadStairGameInfo = false;
  bool isNeedTipLoadBombGameInfo = false;
  int maxCellKind = 0;
  GAMEMODE gameMode = GAMEMODE_CLASSIC;
  bool isShakeOn = false;
};

// The mode of the current game, for the rules that differ by mode.
inline bool inSurvival() { return GameData::getInstance()->getGameMode() == GAMEMODE_SURVIVAL; }
inline bool inBomb() { return GameData::getInstance()->getGameMode() == GAMEMODE_BOMB; }
