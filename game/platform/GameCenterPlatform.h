// The game's handle on the host's game service: scores per leaderboard, the leaderboard screen, achievements.
// The leaderboard identifier of each mode is a build setting. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

class GameCenterPlatform : public eng::Ref {
 public:
  // Created (and init()) on first use without locking; lives for the whole process.
  static GameCenterPlatform* getInstance();
  // The build's leaderboard of a game mode (0 classic, 1 survival, 2 bomb); empty for any other value.
  static std::string getLeaderboardIdentifier(int mode);

  bool init();

  virtual int getTopScore() const { return topScore; }
  virtual void setTopScore(int score) { topScore = score; }
  virtual int getTmpRank() const { return tmpRank; }
  virtual void setTmpRank(int rank) { tmpRank = rank; }

  bool isGooglePlayServicesAvailable();
  bool isConnected();
  void reConnectGameService();
  void connectForcely();
  void submitScore(const std::string& leaderboard, int score);
  // An empty identifier opens the list of all leaderboards.
  void showLeaderboard(const std::string& leaderboard);
  void unlockAchievement(const std::string& achievement);
  void incrementAchievement(const std::string& achievement, int steps);
  void showAchievements();
  // The host's texts; empty when the host has no such method.
  std::string getTopScore(const std::string& leaderboard);
  std::string getRank(const std::string& leaderboard);

  void setFinishedCallback(std::function<void()> callback) { finishedCallback = std::move(callback); }
  void setUnfinishedCallback(std::function<void()> callback) { unfinishedCallback = std::move(callback); }
  void setConnectedCallback(std::function<void()> callback) { connectedCallback = std::move(callback); }
  void onFinish();
  void onUnFinshed();
  void onGameCenterConnected();

  const std::string& getHostClassPath() const { return hostClassPath; }

 private:
  GameCenterPlatform() = default;
  ~GameCenterPlatform() override = default;

  std::function<void()> finishedCallback;
  std::function<void()> unfinishedCallback;
  int topScore = 0;
  int tmpRank = 0;
  std::function<void()> connectedCallback;
  std::string hostClassPath;
};
