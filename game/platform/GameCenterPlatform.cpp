// Game-service calls: each one host method of the game-service class, skipped when the host lacks it.
#include "game/platform/GameCenterPlatform.h"

#include "engine/core/Log.h"
#include "game/platform/HostRegistry.h"

#ifndef BLOCKGRID_LEADERBOARD_CLASSIC
// Only a default: a build that defines the macro itself keeps its own value. It has to be
// something a std::string can be built from, because getLeaderboardIdentifier returns it as one.
#define BLOCKGRID_LEADERBOARD_CLASSIC "blockgrid.classic"
#endif
#ifndef BLOCKGRID_LEADERBOARD_SURVIVAL
#define BLOCKGRID_LEADERBOARD_SURVIVAL "blockgrid.survival"
#endif
#ifndef BLOCKGRID_LEADERBOARD_BOMB
#define BLOCKGRID_LEADERBOARD_BOMB "blockgrid.bomb"
#endif

namespace {

using Text = const std::string&;

// Held in the local topScore field until setTopScore replaces it; the host's score per leaderboard
// neither reads nor changes that field.
constexpr int kInitialTopScore = 88245;
constexpr int kNoRank = -1;

HostRegistry& host() { return HostRegistry::shared(); }

void skipped(const std::string& classPath, const char* name) {
  eng::log("host method %s.%s not found; call skipped", classPath.c_str(), name);
}

// Copies the slot before running it, so a callback may install another one, or clear its own,
// without destroying the function that is executing.
void runIfSet(const std::function<void()>& slot) {
  std::function<void()> callback = slot;
  if (callback) callback();
}

}  // namespace

GameCenterPlatform* GameCenterPlatform::getInstance() {
  // Never destroyed, on purpose: the game service is reachable until the very end of the process.
  static GameCenterPlatform* instance = nullptr;
  if (!instance) {
    instance = new GameCenterPlatform();
    // The constructor leaves the host class path empty, so init() has to run before the instance
    // is handed out, or the lookups would find no game-service method.
    instance->init();
  }
  return instance;
}

// Mode 1 gives the survival identifier, while mode 7 gives an empty one. Check for empty before
// passing the result to showLeaderboard, where an empty identifier stands for the list of all
// leaderboards.
std::string GameCenterPlatform::getLeaderboardIdentifier(int mode) {
  switch (mode) {
    case 0: return BLOCKGRID_LEADERBOARD_CLASSIC;
    case 1: return BLOCKGRID_LEADERBOARD_SURVIVAL;
    case 2: return BLOCKGRID_LEADERBOARD_BOMB;
    default: return {};
  }
}

// Running it again resets the local score and rank to their starting values but leaves the three
// callbacks as they are.
bool GameCenterPlatform::init() {
  topScore = kInitialTopScore;
  tmpRank = kNoRank;
  hostClassPath = hostclass::kGameServiceLibrary;
  return true;
}

bool GameCenterPlatform::isGooglePlayServicesAvailable() {
  auto available = host().call<bool()>(hostClassPath, "isGooglePlayServicesAvailable");
  // The optional is tested for presence, so a host that answers false is not logged; the caller
  // gets false either way.
  if (!available) skipped(hostClassPath, "isGooglePlayServicesAvailable");
  return available.value_or(false);
}

bool GameCenterPlatform::isConnected() {
  auto connected = host().call<bool()>(hostClassPath, "isConnected");
  if (!connected) skipped(hostClassPath, "isConnected");
  return connected.value_or(false);
}

void GameCenterPlatform::reConnectGameService() {
  if (!host().call<void()>(hostClassPath, "reConnectGameService")) skipped(hostClassPath, "reConnectGameService");
}

void GameCenterPlatform::connectForcely() {
  if (!host().call<void()>(hostClassPath, "connectForcely")) skipped(hostClassPath, "connectForcely");
}

void GameCenterPlatform::submitScore(const std::string& leaderboard, int score) {
  // The int is part of the lookup key, giving "(Ljava/lang/String;I)V". A host method that took
  // the score as text would be a different method and would not be found.
  if (!host().call<void(Text, int)>(hostClassPath, "submitScore", leaderboard, score)) {
    skipped(hostClassPath, "submitScore");
  }
}

void GameCenterPlatform::showLeaderboard(const std::string& leaderboard) {
  if (!host().call<void(Text)>(hostClassPath, "showLeaderboard", leaderboard)) {
    skipped(hostClassPath, "showLeaderboard");
  }
}

void GameCenterPlatform::unlockAchievement(const std::string& achievement) {
  if (!host().call<void(Text)>(hostClassPath, "unlockAchievement", achievement)) {
    skipped(hostClassPath, "unlockAchievement");
  }
}

void GameCenterPlatform::incrementAchievement(const std::string& achievement, int steps) {
  if (!host().call<void(Text, int)>(hostClassPath, "incrementAchievement", achievement, steps)) {
    skipped(hostClassPath, "incrementAchievement");
  }
}

void GameCenterPlatform::showAchievements() {
  // The host's name is singular, unlike this method's; the registration must use exactly this
  // spelling.
  if (!host().call<void()>(hostClassPath, "showAchievement")) skipped(hostClassPath, "showAchievement");
}

// Returns the host's text unparsed. The overload without arguments is a separate thing: it returns
// the local int field.
std::string GameCenterPlatform::getTopScore(const std::string& leaderboard) {
  auto text = host().call<std::string(Text)>(hostClassPath, "getTopScore", leaderboard);
  if (!text) skipped(hostClassPath, "getTopScore");
  return text.value_or(std::string());
}

std::string GameCenterPlatform::getRank(const std::string& leaderboard) {
  // The host knows this under another name than the method here. The answer goes to the caller
  // only and is not stored in tmpRank.
  auto text = host().call<std::string(Text)>(hostClassPath, "getLeaderboardRank", leaderboard);
  if (!text) skipped(hostClassPath, "getLeaderboardRank");
  return text.value_or(std::string());
}

void GameCenterPlatform::onFinish() { runIfSet(finishedCallback); }
void GameCenterPlatform::onUnFinshed() { runIfSet(unfinishedCallback); }
void GameCenterPlatform::onGameCenterConnected() { runIfSet(connectedCallback); }
